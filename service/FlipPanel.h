#pragma once

#include <QWidget>

class QPushButton;

namespace tl {

/// A collapsible panel: a header bar that toggles the panel open and shut, and one content widget below it.
/// Emits changed() after every expand or collapse.
class FlipPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 22;

    FlipPanel(int expandedHeight, QWidget* parent = nullptr);

    void setContent(QWidget* content);
    void setHeaderText(const QString& text);
    QString headerText() const;
    bool expanded() const { return expanded_; }
    void setExpanded(bool on);
    QPushButton* header() const { return header_; }

Q_SIGNALS:
    void changed();

private:
    QPushButton* header_;
    QWidget* content_ = nullptr;
    int expandedHeight_;
    bool expanded_ = true;
};

} // namespace tl
