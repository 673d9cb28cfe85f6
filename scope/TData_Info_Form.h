#pragma once
// Tool window listing descriptive statistics of one chosen trace, renewed on demand.

#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tl {
class SampleModel;
}

/// A snapshot: the text changes only on a recompute (creation, a new source item, the refresh
/// button), never with new frames, a clear or channel switches. Closing only hides the window.
class TData_Info_Form : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 208;
    static constexpr int kClientHeight = 246;

    /// Reads the traces of `model`; computes once for the first item (CH1).
    TData_Info_Form(const tl::SampleModel* model, QWidget* parent = nullptr);

    QLabel* Data_S_Label = nullptr;
    QComboBox* Data_S_Box = nullptr;
    QPushButton* Refresh_Info_Button = nullptr;
    QPlainTextEdit* Info_Show_Box = nullptr;

    /// Shows the window centred on the main window, or brings it forward; does not recompute.
    void showInfo();

    void Data_S_BoxChange();
    void Refresh_Info_ButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    /// Lists the statistics of the trace chosen in Data_S_Box (nothing for an index outside 0..9).
    void recompute();
    /// The designed size is the least: the window grows until every line of the text shows whole.
    void growToFitText();
    void placeChildren(); ///< the button at the right edge, the text filling the rest

    const tl::SampleModel* model_;
};
