/*
 * Builds the menu for horizontal-axis mode and page size and turns each choice into a change of a
 * HorizontalWindow model. The check marks double as the settings: the stored… readers look at
 * them, and the applyStored… functions run the same code as a click. Per-frame updates move only
 * the model; pushToChart copies it to the chart and skips a window equal to the last one pushed.
 * Choosing automatic spacing and clearing push at once through the chart pointer. When something
 * else moves the chart's axis, syncFromChart has to run, or the model and the push memory no
 * longer match what is shown.
 */
#include "HorizontalAxisControl.h"

#include "Retranslation.h"

#include "ScopeChart.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace tl {

namespace {

// A negative count means a plain caption. Otherwise the lambda fills the caption's %1 with the
// count, so "%1点" with 50 reads "50点", and it can be run again on a newly translated text.
QAction* makeItem(QObject* owner, QActionGroup* group, const char* name, Phrase caption, int count = -1) {
    auto* item = new QAction(owner);
    if (count < 0)
        bindText(item, caption);
    else
        Retranslation::instance().bind(
            item, caption, [item, count](const QString& t) { item->setText(t.arg(count)); }, "text");
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(true);
    // A QActionGroup is exclusive by default, so checking one item unchecks the others of its
    // group.
    group->addAction(item);
    return item;
}

constexpr double kEmptyWindowSpan = 1.0;

// Paired by index with kPointsPerPageChoices, as are dotsItems_ and the Dots_ handlers; a change
// in the order or number of choices has to be made in all of them.
constexpr std::array<const char*, kPointsPerPageChoices.size()> kDotsNames{
    "Dots_50_Item", "Dots_100_Item", "Dots_150_Item", "Dots_200_Item", "Dots_500_Item", "Dots_1000_Item"};

} // namespace

HorizontalAxisControl::HorizontalAxisControl(ScopeChart* chart, QObject* parent)
    : QObject(parent), chart_(chart), menu_(std::make_unique<QMenu>()) {
    bindTitle(menu_.get(), TL_PHRASE("tl::HorizontalAxisControl", "横轴显示模式"));
    menu_->setObjectName(QStringLiteral("Horizontal_Mode_Menu"));

    auto* modes = new QActionGroup(this);
    autoItem_ = makeItem(this, modes, "Auto_Dot_Dis_Item", TL_PHRASE("tl::HorizontalAxisControl", "自动点距(缩进)"));
    scrollItem_ = makeItem(this, modes, "Fixed_Dot_Dis_Item", TL_PHRASE("tl::HorizontalAxisControl", "固定点距(平移)"));
    refreshItem_ =
        makeItem(this, modes, "Fixed_Dot_Dis_Item2", TL_PHRASE("tl::HorizontalAxisControl", "固定点距(刷新)"));
    // Matches the model's initial AutomaticSpacing, so checks and model agree before the first
    // click.
    autoItem_->setChecked(true);

    auto* pages = new QActionGroup(this);
    for (std::size_t k = 0; k < dotsItems_.size(); ++k)
        dotsItems_[k] = makeItem(this, pages, kDotsNames[k], TL_PHRASE("tl::HorizontalAxisControl", "%1点"),
                                 kPointsPerPageChoices[k]);
    // Index 1 is 100 points, equal to the model's kDefaultPointsPerPage.
    dotsItems_[1]->setChecked(true);

    menu_->addAction(autoItem_);
    menu_->addSeparator();
    QMenu* pageMenu = menu_->addMenu(QString()); // owned by menu_
    bindTitle(pageMenu, TL_PHRASE("tl::HorizontalAxisControl", "设定每页点数"));
    pageMenu->setObjectName(QStringLiteral("Points_Per_Page_Menu"));
    for (QAction* item : dotsItems_)
        pageMenu->addAction(item);
    menu_->addAction(scrollItem_);
    menu_->addAction(refreshItem_);

    // Connected to triggered, which setChecked does not emit, so the handlers can set check marks
    // without calling themselves again.
    connect(autoItem_, &QAction::triggered, this, &HorizontalAxisControl::Auto_Dot_Dis_ItemClick);
    connect(scrollItem_, &QAction::triggered, this, &HorizontalAxisControl::Fixed_Dot_Dis_ItemClick);
    connect(refreshItem_, &QAction::triggered, this, &HorizontalAxisControl::Fixed_Dot_Dis_Item2Click);
    connect(dotsItems_[0], &QAction::triggered, this, &HorizontalAxisControl::Dots_50_ItemClick);
    connect(dotsItems_[1], &QAction::triggered, this, &HorizontalAxisControl::Dots_100_ItemClick);
    connect(dotsItems_[2], &QAction::triggered, this, &HorizontalAxisControl::Dots_150_ItemClick);
    connect(dotsItems_[3], &QAction::triggered, this, &HorizontalAxisControl::Dots_200_ItemClick);
    connect(dotsItems_[4], &QAction::triggered, this, &HorizontalAxisControl::Dots_500_ItemClick);
    connect(dotsItems_[5], &QAction::triggered, this, &HorizontalAxisControl::Dots_1000_ItemClick);
}

// Defined here because the header only forward-declares QMenu, and unique_ptr needs the complete
// type to delete it.
HorizontalAxisControl::~HorizontalAxisControl() = default;

// The model's axis turns automatic inside setMode, so there is a finished window to push. The
// fixed modes have none until the next Update_Horizontal_Window and therefore do not push.
void HorizontalAxisControl::Auto_Dot_Dis_ItemClick() {
    selectMode(HorizontalMode::AutomaticSpacing);
    pushNow();
}

void HorizontalAxisControl::Fixed_Dot_Dis_ItemClick() {
    selectMode(HorizontalMode::FixedScrolling);
}
void HorizontalAxisControl::Fixed_Dot_Dis_Item2Click() {
    selectMode(HorizontalMode::FixedRefreshing);
}
void HorizontalAxisControl::Dots_50_ItemClick() {
    selectPointsPerPage(0);
}
void HorizontalAxisControl::Dots_100_ItemClick() {
    selectPointsPerPage(1);
}
void HorizontalAxisControl::Dots_150_ItemClick() {
    selectPointsPerPage(2);
}
void HorizontalAxisControl::Dots_200_ItemClick() {
    selectPointsPerPage(3);
}
void HorizontalAxisControl::Dots_500_ItemClick() {
    selectPointsPerPage(4);
}
void HorizontalAxisControl::Dots_1000_ItemClick() {
    selectPointsPerPage(5);
}

// Sets all three checks itself because the handlers also run from applyStoredMode, where no click
// has toggled an item.
void HorizontalAxisControl::selectMode(HorizontalMode mode) {
    autoItem_->setChecked(mode == HorizontalMode::AutomaticSpacing);
    scrollItem_->setChecked(mode == HorizontalMode::FixedScrolling);
    refreshItem_->setChecked(mode == HorizontalMode::FixedRefreshing);
    window_.setMode(mode);
}

// k must be 0 to 5, as it indexes both arrays unchecked. The new size counts from the next frame
// update; a refreshing page that is already open keeps its old end.
void HorizontalAxisControl::selectPointsPerPage(int k) {
    dotsItems_[k]->setChecked(true); // the exclusive group unchecks the other five
    window_.setPointsPerPage(kPointsPerPageChoices[k]);
}

// Moves the model only. Scrolling with 100 points per page, n = 250 gives [150, 250] and n = 30
// gives [0, 30]; the chart follows at the next pushToChart.
void HorizontalAxisControl::Update_Horizontal_Window(int n) {
    window_.Update_Horizontal_Window(n);
}

void HorizontalAxisControl::clearStep() {
    window_.clearStep();
    pushNow();
}

// Refreshing is the fallback when neither of the other two items is checked.
int HorizontalAxisControl::storedMode() const {
    if (autoItem_->isChecked())
        return storedHorizontalMode(HorizontalMode::AutomaticSpacing);
    if (scrollItem_->isChecked())
        return storedHorizontalMode(HorizontalMode::FixedScrolling);
    return storedHorizontalMode(HorizontalMode::FixedRefreshing);
}

std::optional<int> HorizontalAxisControl::storedPointsPerPage() const {
    for (std::size_t k = 0; k < dotsItems_.size(); ++k)
        if (dotsItems_[k]->isChecked())
            return kPointsPerPageChoices[k];
    return std::nullopt;
}

// Unknown numbers become automatic spacing, so a stored 7 acts like 0, including the immediate
// push.
void HorizontalAxisControl::applyStoredMode(int stored) {
    switch (horizontalModeFromStored(stored)) {
    case HorizontalMode::AutomaticSpacing:
        Auto_Dot_Dis_ItemClick();
        break;
    case HorizontalMode::FixedScrolling:
        Fixed_Dot_Dis_ItemClick();
        break;
    case HorizontalMode::FixedRefreshing:
        Fixed_Dot_Dis_Item2Click();
        break;
    }
}

void HorizontalAxisControl::applyStoredPointsPerPage(int points) {
    for (std::size_t k = 0; k < kPointsPerPageChoices.size(); ++k)
        if (kPointsPerPageChoices[k] == points)
            selectPointsPerPage(static_cast<int>(k));
}

void HorizontalAxisControl::syncFromChart(const ScopeChart& chart) {
    const QCPRange range = chart.xAxis->range();
    window_.setBottom(AxisWindow{chart.bottomAutomatic(), range.lower, range.upper});
    // Recorded as already pushed, so the next pushToChart does not write the chart's own range
    // back to it.
    pushed_ = window_.bottom();
}

void HorizontalAxisControl::pushToChart(ScopeChart& chart) {
    const AxisWindow& w = window_.bottom();
    // pushed_ is empty until the first push or sync, so the first call always reaches the chart.
    if (pushed_ && *pushed_ == w)
        return;
    chart.setBottomAutomatic(w.automatic);
    // The chart refuses an empty range, so the [0, 0] of a clear is shown one sample wide; the model keeps
    // [0, 0] for the page rules.
    if (!w.automatic)
        chart.setBottomRange(w.min, w.max > w.min ? w.max : w.min + kEmptyWindowSpan);
    chart.markDirty();
    // Keeps the model's window, not the widened one, so an unchanged [0, 0] compares equal next
    // time.
    pushed_ = w;
}

// The QPointer is null when no chart was given or the chart has been destroyed; the change then
// stays in the model for a later pushToChart.
void HorizontalAxisControl::pushNow() {
    if (chart_)
        pushToChart(*chart_);
}

} // namespace tl
