#pragma once
// Small dialog that takes a fixed minimum and maximum for the chart's left axis.

#include "Phrase.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

/// Created once and reused: the edits and the invert button keep their state between openings.
/// OK accepts only a pair with max > min; otherwise both edits go back to 0 and the dialog stays.
/// Each showing centres the dialog's frame on its parent's window.
class TManual_Set_Display_Range_Form : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 226;
    static constexpr int kClientHeight = 45;
    static constexpr double kLimit = 1e12; ///< largest magnitude either edit takes

    explicit TManual_Set_Display_Range_Form(QWidget* parent = nullptr);

    double maxValue() const;
    double minValue() const;
    bool invertedDown() const;

    QLabel* Max_Range_Label() const { return maxLabel_; }
    QDoubleSpinBox* Max_Range_Edit() const { return maxEdit_; }
    QLabel* Min_Range_Label() const { return minLabel_; }
    QDoubleSpinBox* Min_Range_Edit() const { return minEdit_; }
    QPushButton* Inverted_Button() const { return invertedButton_; }
    QPushButton* OK_Button() const { return okButton_; }

public Q_SLOTS:
    /// Any change of the maximum, typed or set, overwrites the minimum with its negation.
    void Max_Range_EditChange(double value);
    void OK_ButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QDoubleSpinBox* makeEdit(const char* name, tl::Phrase hint);

    QLabel* maxLabel_ = nullptr;
    QDoubleSpinBox* maxEdit_ = nullptr;
    QLabel* minLabel_ = nullptr;
    QDoubleSpinBox* minEdit_ = nullptr;
    QPushButton* invertedButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
};
