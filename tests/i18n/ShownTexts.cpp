#include "ShownTexts.h"

#include "StatusPanel.h"

#include <qcustomplot.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

namespace tl::test {

namespace {

QString windowName(QObject* o) {
    for (QObject* p = o; p; p = p->parent())
        if (auto* w = qobject_cast<QWidget*>(p); w && w->isWindow())
            return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return {};
}

class Collector {
public:
    explicit Collector(std::vector<ShownText>& out) : out_(out) {}

    void add(QObject* o, const QString& property, const QString& text) {
        if (!text.isEmpty())
            out_.push_back({windowName(o), o->objectName(), property, text});
    }

    void widget(QWidget* w) {
        if (w->isWindow())
            add(w, QStringLiteral("windowTitle"), w->windowTitle());
        add(w, QStringLiteral("toolTip"), w->toolTip());
        add(w, QStringLiteral("statusTip"), w->statusTip());
        add(w, QStringLiteral("whatsThis"), w->whatsThis());
        add(w, QStringLiteral("accessibleName"), w->accessibleName());
        add(w, QStringLiteral("accessibleDescription"), w->accessibleDescription());
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w)) {
            add(w, QStringLiteral("accessible name"), a->text(QAccessible::Name));
            add(w, QStringLiteral("accessible description"), a->text(QAccessible::Description));
        }
        if (auto* l = qobject_cast<QLabel*>(w))
            add(w, QStringLiteral("text"), l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(w, QStringLiteral("text"), b->text());
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            add(w, QStringLiteral("text"), e->text());
            add(w, QStringLiteral("placeholderText"), e->placeholderText());
        }
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                add(w, QStringLiteral("item"), c->itemText(i)); // where a list starts depends on the ports found
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
            add(w, QStringLiteral("specialValueText"), s->specialValueText());
        if (auto* s = qobject_cast<QSpinBox*>(w)) {
            add(w, QStringLiteral("prefix"), s->prefix());
            add(w, QStringLiteral("suffix"), s->suffix());
        }
        if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
            add(w, QStringLiteral("prefix"), s->prefix());
            add(w, QStringLiteral("suffix"), s->suffix());
        }
        if (auto* g = qobject_cast<QGroupBox*>(w))
            add(w, QStringLiteral("title"), g->title());
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) {
                add(w, QStringLiteral("tab %1").arg(i), t->tabText(i));
                add(w, QStringLiteral("tab tip %1").arg(i), t->tabToolTip(i));
            }
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
                const int n = o == Qt::Horizontal ? v->model()->columnCount() : v->model()->rowCount();
                for (int i = 0; i < std::min(n, 50); ++i)
                    add(w, QStringLiteral("header %1").arg(i), v->model()->headerData(i, o).toString());
            }
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
            add(w, QStringLiteral("text"), e->toPlainText());
            add(w, QStringLiteral("placeholderText"), e->placeholderText());
        }
        if (auto* e = qobject_cast<QTextEdit*>(w))
            add(w, QStringLiteral("text"), e->toPlainText());
        if (auto* m = qobject_cast<QMenu*>(w))
            add(w, QStringLiteral("title"), m->title());
        if (auto* p = qobject_cast<StatusPanel*>(w))
            add(w, QStringLiteral("text"), p->text());
        if (auto* p = qobject_cast<QCustomPlot*>(w))
            plot(p);
    }

    void action(QAction* a) {
        if (a->isSeparator())
            return;
        add(a, QStringLiteral("text"), a->text());
        add(a, QStringLiteral("toolTip"),
            a->toolTip() == QString(a->text()).remove(QLatin1Char('&')) ? QString() : a->toolTip());
        add(a, QStringLiteral("statusTip"), a->statusTip());
    }

    void plot(QCustomPlot* p) {
        for (QCPAxisRect* r : p->axisRects())
            for (QCPAxis* axis : r->axes())
                add(p, QStringLiteral("axis label"), axis->label());
        for (QCPLayoutElement* e : p->plotLayout()->elements(true))
            if (auto* t = qobject_cast<QCPTextElement*>(e))
                add(p, QStringLiteral("chart text"), t->text());
        for (int i = 0; i < p->itemCount(); ++i)
            if (auto* t = qobject_cast<QCPItemText*>(p->item(i)))
                add(p, QStringLiteral("chart item"), t->text());
        for (int i = 0; i < p->plottableCount(); ++i)
            add(p, QStringLiteral("plottable name"), p->plottable(i)->name());
    }

private:
    std::vector<ShownText>& out_;
};

QString mnemonicFree(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

} // namespace

std::vector<ShownText> shownTexts(QObject* root) {
    std::vector<ShownText> out;
    Collector c(out);
    QList<QObject*> all = root->findChildren<QObject*>();
    all.prepend(root);
    for (QObject* o : all) {
        if (auto* w = qobject_cast<QWidget*>(o))
            c.widget(w);
        else if (auto* a = qobject_cast<QAction*>(o))
            c.action(a);
    }
    return out;
}

std::vector<ShownText> clippedTexts(QWidget* window) {
    std::vector<ShownText> out;
    const auto clipped = [&](QWidget* w, const QString& text, int room) {
        int needed = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) // blanks at the ends show nothing
            needed = std::max(needed, w->fontMetrics().horizontalAdvance(line.trimmed()));
        if (needed > room + 1)
            out.push_back(
                {windowName(w), w->objectName(), QStringLiteral("%1 px for %2 px").arg(room).arg(needed), text});
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
            if (l->wordWrap() || Qt::mightBeRichText(l->text())) {
                if (l->heightForWidth(l->width()) > l->height() + 1)
                    out.push_back({windowName(w), w->objectName(), QStringLiteral("height"), l->text()});
            } else {
                const int margin = l->margin() * 2 + std::max(0, l->indent()) + l->frameWidth() * 2;
                clipped(w, l->text(), l->width() - margin);
            }
        } else if (auto* b = qobject_cast<QPushButton*>(w); b && !b->text().isEmpty()) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            clipped(w, mnemonicFree(b->text()),
                    b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width() - icon);
        } else if (auto* c = qobject_cast<QCheckBox*>(w); c && !c->text().isEmpty()) {
            QStyleOptionButton opt;
            opt.initFrom(c);
            opt.text = c->text();
            clipped(w, mnemonicFree(c->text()),
                    c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c).width());
        } else if (auto* r = qobject_cast<QRadioButton*>(w); r && !r->text().isEmpty()) {
            QStyleOptionButton opt;
            opt.initFrom(r);
            opt.text = r->text();
            clipped(w, mnemonicFree(r->text()),
                    r->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, r).width());
        } else if (auto* t = qobject_cast<QToolButton*>(w);
                   t && !t->text().isEmpty() && t->toolButtonStyle() != Qt::ToolButtonIconOnly) {
            clipped(w, mnemonicFree(t->text()), t->width() - 6);
        } else if (auto* p = qobject_cast<StatusPanel*>(w); p && !p->text().isEmpty()) {
            clipped(w, p->text(), p->width() - 4);
        }
    }
    return out;
}

bool hasCjk(const QString& text) {
    static const QRegularExpression cjk(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(cjk);
}

} // namespace tl::test
