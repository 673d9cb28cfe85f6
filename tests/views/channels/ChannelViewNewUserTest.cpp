// What a new user hit in the channel view: its menu under a right-click anywhere in the window, and
// titles dialog texts shown whole.
#include "ChannelViewFixture.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QTimer>

namespace {

/// The context-menu event a right-click over `target` makes (the window system sends it to the
/// widget under the mouse, which may pass it on); true when the view's menu opened.
bool menuOpensOver(TChart_Alone_Form* view, QWidget* target, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &event);
    const bool opened = view->Sub_Chart_PopupMenu->isVisible();
    view->Sub_Chart_PopupMenu->close();
    return opened;
}

TEST_F(ChannelViewTest, ARightClickAnywhereInTheWindowOpensItsMenu) {
    form->mainMenus()->Channel_Alone_Item->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    struct Case {
        const char* where;
        QWidget* widget;
    };
    const Case cases[] = {
        {"plot 1", view->Plot(1)},
        {"plot 10", view->Plot(10)},
        {"bar chart", view->Chart_ST},
        {"splitter strip", view->Splitter1->handle(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_NE(c.widget, nullptr);
        EXPECT_TRUE(menuOpensOver(view, c.widget, c.widget->rect().center()));
    }
}

TEST_F(ChannelViewTest, TheTitlesDialogShowsItsLabelsAndUnderscoresWhole) {
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    for (int c : {1, 9, 10}) {
        SCOPED_TRACE(c);
        QLabel* label = dialog->EditLabel(c);
        const int needed = label->fontMetrics().horizontalAdvance(label->text().trimmed());
        EXPECT_GE(label->contentsRect().width(), needed) << "\"" << label->text().toStdString() << "\" is clipped";
        EXPECT_TRUE(dialog->rect().contains(dialog->LabeledEdit(c)->geometry()));
    }
    // An underscore lies below the baseline: the field must be tall enough to draw it.
    QLineEdit* edit = dialog->LabeledEdit(3);
    edit->setText(QStringLiteral("____"));
    edit->deselect();
    edit->clearFocus();
    const QImage withLine = edit->grab().toImage();
    edit->setText(QString());
    const QImage empty = edit->grab().toImage();
    ASSERT_EQ(withLine.size(), empty.size());
    int differing = 0;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            differing += withLine.pixel(x, y) != empty.pixel(x, y);
    EXPECT_GT(differing, 8) << "the underscores are not drawn";
    EXPECT_GE(edit->height(), edit->sizeHint().height());
}

} // namespace
