/*
 * Builds the fixed-size preview dialog and passes its two action buttons on to the attached
 * LoadControl. The constructor makes the widgets, binds their texts for translation and lays them
 * out; showDocument later puts a document into the table model and its sample count into Label2.
 * The dialog reads no file and feeds no samples itself, and the two buttons do nothing until
 * attachLoader has supplied a loader.
 */
#include "TData_In_Form.h"

#include "CsvDocument.h"
#include "CsvTableModel.h"
#include "LoadControl.h"
#include "Retranslation.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

TData_In_Form::TData_In_Form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Data_In_Form"));
    tl::bindWindowTitle(this, TL_PHRASE("TData_In_Form", "待载入通道数据浏览"));
    setFixedSize(kClientWidth, kClientHeight);

    label1 = new QLabel(this);
    tl::bindText(label1, TL_PHRASE("TData_In_Form", "数据总列数："));
    // This text is a placeholder that showDocument overwrites.
    Label2 = new QLabel(QStringLiteral("1234565"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFrameShape(QFrame::Panel);
    Label2->setFrameShadow(QFrame::Sunken);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setMinimumWidth(90);

    Message_Button = new QPushButton(this);
    tl::bindText(Message_Button, TL_PHRASE("TData_In_Form", "回放模式载入"));
    Message_Button->setObjectName(QStringLiteral("Message_Button"));
    Message_Button->setCheckable(true);
    tl::bindToolTip(
        Message_Button,
        TL_PHRASE("TData_In_Form", "<b>请谨慎选择此项</b><br>当载入点数大于600点时将强制<br>切换为固定点距模式。"));

    Rate_SpinBox = new QSpinBox(this);
    Rate_SpinBox->setObjectName(QStringLiteral("Rate_SpinBox"));
    // The range must come before the value: a new QSpinBox ends at 99 and would cut the default of
    // 1000 down to that.
    Rate_SpinBox->setRange(1, 100000);
    Rate_SpinBox->setValue(tl::LoadControl::kDefaultReplayRate);
    // The unit is bound through a setter because it is the box's suffix, which value() leaves out.
    tl::Retranslation::instance().bind(
        Rate_SpinBox, TL_PHRASE("TData_In_Form", " 点/秒"),
        [box = Rate_SpinBox](const QString& t) { box->setSuffix(t); }, "suffix");
    tl::bindToolTip(Rate_SpinBox, TL_PHRASE("TData_In_Form", "回放模式每秒载入的点数"));
    auto* rateLabel = new QLabel(this);
    tl::bindText(rateLabel, TL_PHRASE("TData_In_Form", "回放速度："));

    model_ = new tl::CsvTableModel(this);
    Grid1 = new QTableView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setModel(model_);
    Grid1->horizontalHeader()->hide();
    Grid1->verticalHeader()->hide();
    // Fixed sections keep rows at 20 and columns at 110 pixels whatever the cells hold, so the
    // view need not measure the contents of a wide file.
    Grid1->verticalHeader()->setDefaultSectionSize(20);
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->horizontalHeader()->setDefaultSectionSize(110);
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setWordWrap(false);

    Load_Button = new QPushButton(this);
    tl::bindText(Load_Button, TL_PHRASE("TData_In_Form", "确定载入"));
    Load_Button->setObjectName(QStringLiteral("Load_Button"));
    Reload_Button = new QPushButton(this);
    tl::bindText(Reload_Button, TL_PHRASE("TData_In_Form", "重新载入"));
    Reload_Button->setObjectName(QStringLiteral("Reload_Button"));
    // Push buttons in a QDialog are auto-default, so Enter, for instance after typing a rate,
    // could click one of them. Switching this off for all three keeps Enter from starting a load
    // or toggling the replay.
    Load_Button->setAutoDefault(false);
    Reload_Button->setAutoDefault(false);
    Message_Button->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(label1);
    top->addWidget(Label2);
    top->addStretch(1);
    top->addWidget(rateLabel);
    top->addWidget(Rate_SpinBox);
    top->addWidget(Message_Button);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Reload_Button);
    bottom->addWidget(Load_Button);
    // Passing the dialog makes this its main layout, which takes over the two rows added below.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addLayout(top);
    column->addWidget(Grid1, 1);
    column->addLayout(bottom);

    connect(Load_Button, &QPushButton::clicked, this, &TData_In_Form::Load_ButtonClick);
    connect(Reload_Button, &QPushButton::clicked, this, &TData_In_Form::Reload_ButtonClick);
}

TData_In_Form::~TData_In_Form() = default;

void TData_In_Form::showDocument(std::shared_ptr<const tl::CsvDocument> doc) {
    const std::size_t columns = doc ? doc->columns() : 0;
    // The first column holds the labels and is not counted: 1001 columns show as 1000. The test
    // keeps an empty or absent document from wrapping the unsigned count below zero.
    Label2->setText(QString::number(columns > 0 ? columns - 1 : 0));
    model_->setDocument(std::move(doc));
}

// loader_ is a plain pointer that the dialog does not own, so the loader must still exist whenever
// a button can be clicked.
void TData_In_Form::Load_ButtonClick() {
    if (loader_)
        loader_->Load_ButtonClick();
}

void TData_In_Form::Reload_ButtonClick() {
    if (loader_)
        loader_->Reload_ButtonClick();
}
