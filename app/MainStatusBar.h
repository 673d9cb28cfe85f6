#pragma once
// The 21-pixel status bar along the bottom of the main window, controls left to right.

#include <QSet>
#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QToolButton;

namespace tl {

class StatusPanel;

/// Holds the port, counter, pause, readout and link controls; the main window wires them. Panels
/// shown for a while (the trigger state, the frames dropped while paused) take their room from the
/// panels that can give way, in this order: the maker's link with the blank panel before the shop
/// link, then the captions " 选择波特率：" and " 选择端口号：". Those are hidden only while the row
/// would not fit otherwise; every shown panel keeps its designed width.
class MainStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 21;

    MainStatusBar(const QString& shopUrl, const QString& makerUrl, QWidget* parent = nullptr);

    /// Points the link labels at new addresses (URLLabel1: the shop, URLLabel2: the maker).
    void setLinks(const QString& shopUrl, const QString& makerUrl);

    StatusPanel* Port_Status_Label;
    StatusPanel* spSkinStatusPanel1;
    QComboBox* Baud_ComboBox;
    StatusPanel* spSkinStatusPanel3;
    QComboBox* Chose_COM_Port_BOX;
    QLineEdit* Link_Address_Edit; ///< the address of a network link; shown while one is chosen
    QComboBox* Format_ComboBox;   ///< the input format (Auto, Frames, Text: those that exist); hidden with one
    QPushButton* Open_Port_Button;
    StatusPanel* Rcv_Count_Label;
    StatusPanel* Fps_Count_Label;
    QWidget* spSkinStatusPanel4;
    QToolButton* Pause_All_Button;
    StatusPanel* Paused_Drop_Label; ///< frames dropped during the current pause; shown only while paused
    StatusPanel* Current_X_data_Show;
    StatusPanel* Current_Y_data_Show;
    QToolButton* OnTop_Button;
    QLabel* URLLabel2;
    StatusPanel* spSkinStatusPanel7;
    QLabel* URLLabel1;

Q_SIGNALS:
    /// The port list is about to drop down (the window rescans the ports then).
    void portListAboutToOpen();

protected:
    bool event(QEvent* e) override;

private:
    /// Hides as many giving-way groups as the row needs, and shows the others again.
    void fitRow();

    std::vector<std::vector<QWidget*>> givingWay_; ///< groups, in the order they give way
    QSet<const QWidget*> yielded_;                 ///< hidden by fitRow, shown again when there is room
};

} // namespace tl
