// The main window's measurement tools and statistics window, through menus and real mouse events.
#include "FormFixture.h"
#include "TData_Info_Form.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

namespace {

TEST_F(FormTest, ChartMenuItemShowsTheStatisticsWindowWithoutRecomputing) {
    auto* info = new TData_Info_Form(form->Chart1, form.get());
    form->attachDataInfo(info);
    feed(makeFrame({1.0f}));
    ASSERT_FALSE(info->isVisible());
    form->menus->View_Data_Info_Item->trigger();
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(info->Info_Show_Box->toPlainText().startsWith(QStringLiteral("Number of values: 0\n")));
    info->Refresh_Info_ButtonClick();
    EXPECT_TRUE(info->Info_Show_Box->toPlainText().startsWith(QStringLiteral("Number of values: 1\n")));
    EXPECT_EQ(form->menus->View_Data_Info_Item->text(), QStringLiteral("数据信息查看"));
}

} // namespace
