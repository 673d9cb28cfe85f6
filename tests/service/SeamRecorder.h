// Installs a message seam that records what the modal boxes would have shown.
#pragma once

#include "MessageSeam.h"

#include <QString>

#include <utility>
#include <vector>

struct SeamRecorder {
    SeamRecorder() {
        tl::MessageSeam::install(
            [this](const QString& caption, const QString& text) { shown.emplace_back(caption, text); });
    }
    ~SeamRecorder() { tl::MessageSeam::uninstall(); }
    SeamRecorder(const SeamRecorder&) = delete;
    SeamRecorder& operator=(const SeamRecorder&) = delete;

    std::vector<std::pair<QString, QString>> shown;
};
