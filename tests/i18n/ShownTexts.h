#pragma once
// Every text a window shows or tells assistive technology, found by walking its objects.

#include <QList>
#include <QString>

#include <vector>

class QObject;
class QWidget;

namespace tl::test {

struct ShownText {
    QString window;   ///< object name of the window the text belongs to
    QString object;   ///< object name of the widget, action, menu or chart element (may be empty)
    QString property; ///< "text", "toolTip", "accessibleName", "item 3", …
    QString text;
};

/// The texts of `root` and everything below it: window titles, captions, items, hints, tooltips, the
/// names and descriptions of the accessible interfaces, menus and their actions, chart texts.
std::vector<ShownText> shownTexts(QObject* root);

/// Visible labels, buttons and status panels of `window` narrower than their text.
std::vector<ShownText> clippedTexts(QWidget* window);

/// A character of the CJK ranges the interface uses (ideographs and their fullwidth punctuation).
bool hasCjk(const QString& text);

} // namespace tl::test
