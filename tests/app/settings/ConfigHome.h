// Redirects the user's configuration folder to a fresh temporary folder for one test.
#pragma once

#include "SettingsStore.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <optional>

class ConfigHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        saved = qgetenv("XDG_CONFIG_HOME");
        hadSaved = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        ASSERT_EQ(tl::SettingsStore::iniFilePath(), home.path() + "/Tracelynx/tracelynx.ini");
    }
    void TearDown() override {
        if (hadSaved)
            qputenv("XDG_CONFIG_HOME", saved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    /// The raw text after '=' of the line that stores `name` in the INI file, as another process would see it.
    std::optional<QString> fileText(const QString& name) const {
        QFile file(tl::SettingsStore::iniFilePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return std::nullopt;
        QTextStream in(&file);
        const QString suffix = QStringLiteral("\\") + name + QStringLiteral("=");
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const auto at = line.indexOf(suffix);
            if (at >= 0)
                return line.mid(at + suffix.size());
        }
        return std::nullopt;
    }

    QTemporaryDir home;
    QByteArray saved;
    bool hadSaved = false;
};
