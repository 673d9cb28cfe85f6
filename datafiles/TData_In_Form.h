#pragma once
// The preview window of a data file about to be loaded.

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace tl {
class CsvDocument;
class CsvTableModel;
class LoadControl;
} // namespace tl

/// "待载入通道数据浏览": the file's cells in a grid, the number of samples, the replay toggle with its
/// rate, and the confirm and load-again buttons. Created once and reused; the toggle and the rate
/// keep their state between uses. Escape and the title bar's close button leave it without loading.
class TData_In_Form : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 714;
    static constexpr int kClientHeight = 287;

    explicit TData_In_Form(QWidget* parent = nullptr);
    ~TData_In_Form() override;

    void attachLoader(tl::LoadControl* loader) { loader_ = loader; }
    /// Fills the grid and the sample count from the file (nothing: an empty grid).
    void showDocument(std::shared_ptr<const tl::CsvDocument> doc);

    void Load_ButtonClick();
    void Reload_ButtonClick();

    QLabel* label1;
    QLabel* Label2;
    QPushButton* Message_Button; ///< pressed: replay
    QSpinBox* Rate_SpinBox;      ///< replay pace in samples per second
    QTableView* Grid1;
    QPushButton* Load_Button;
    QPushButton* Reload_Button;
    tl::CsvTableModel* model() const { return model_; }

private:
    tl::CsvTableModel* model_;
    tl::LoadControl* loader_ = nullptr;
};
