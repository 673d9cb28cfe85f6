#pragma once
// "通道标题设置": the modal dialog that renames the ten plots of the independent channel view.

#include "ChannelTitles.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tl {
class ChannelTitleStore;
}

/// Fixed client 249 x 156, no caption buttons. Ten edits of at most 15 characters rename their plot on
/// every change; Button1 restores "CH1" … "CH10"; closing (any way) writes the plots' titles to the store.
/// It is created before the channel view, which binds itself with bindPlots().
class TSet_Sub_Chart_Labels_Form : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 249; ///< the least size; a font that needs more gets more
    static constexpr int kClientHeight = 156;
    static constexpr int kMaxTitleLength = 15;

    explicit TSet_Sub_Chart_Labels_Form(QWidget* parent = nullptr);

    /// setTitle(channel, text) renames a plot; title(channel) reads it; store may be null (no key).
    void bindPlots(std::function<void(int, const QString&)> setTitle, std::function<QString(int)> title,
                   tl::ChannelTitleStore* store);

    QLineEdit* LabeledEdit(int channel) const { return edits_[std::size_t(channel - 1)]; }
    QLabel* EditLabel(int channel) const { return labels_[std::size_t(channel - 1)]; }
    QPushButton* Button1 = nullptr;

    void LabeledEditChange(int channel);
    void Button1Click();

private:
    void FormClose();
    void placeControls();

    std::array<QLineEdit*, 10> edits_{};
    std::array<QLabel*, 10> labels_{};
    std::function<void(int, const QString&)> setTitle_;
    std::function<QString(int)> title_;
    tl::ChannelTitleStore* store_ = nullptr;
};
