#pragma once
// The artificial horizon window "地平仪": Air_Show fed with channels 1 to 3 while it is open.

#include "SampleView.h"

#include <QWidget>

class Air_Show;

/// Fixed client 364 x 366 on a black panel; Air_Show (369 x 369) sits at the top left and is cut at
/// the right and bottom. Each sample sets pitch = channel 1, roll = channel 2, course = channel 3.
class TAir_Form : public QWidget, public tl::SampleView {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 364;
    static constexpr int kClientHeight = 366;

    explicit TAir_Form(QWidget* parent = nullptr);

    /// Shows the window non-modally (centred on its parent when it was hidden) and brings it forward.
    void showView();

    bool viewShowing() const override { return Air_Form_Showing; }
    void takeSample(std::int32_t n, const std::array<float, 10>& values) override;
    void refreshView() override;

    Air_Show* Air_Show_ = nullptr; ///< the indicator `Air_Show`

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormShow();
    void FormClose();

    bool Air_Form_Showing = false;
};
