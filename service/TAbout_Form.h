#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace tl {

/// Address behind the about window's link unless the program sets another.
inline const QString kDefaultShopUrl = QStringLiteral("https://shop.quillmarsh.example/");

/// A launch count in the shortest general form: 12 -> "12", 1.5 -> "1.5".
QString launchCountText(double launchCount);

} // namespace tl

/// The about window: program picture, title, version, the launch count at program start and the shop link.
class TAbout_Form : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 301;
    static constexpr int kClientHeight = 134;

    explicit TAbout_Form(double launchCount, const QString& shopUrl = tl::kDefaultShopUrl, QWidget* parent = nullptr);

    void Close_ButtonClick();
    QString shopUrl() const { return shopUrl_; }

    QLabel* ImageView;
    QLabel* Just_Label;
    QLabel* Version_Label;
    QLabel* Times_Label;
    QLabel* URL_Label;
    QPushButton* Close_Button;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(double launchCount);
    void URL_LabelClick(const QString& link);

    QString shopUrl_;
};
