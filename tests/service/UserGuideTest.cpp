// The user guide inside the program: both languages, and the window follows a language change.
#include "UserGuide.h"
#include "Language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextBrowser>

namespace {

TEST(UserGuide, BothLanguagesCoverTheSameSections) {
    tl::LanguageSwitch languages;
    const QRegularExpression cjk(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    ASSERT_TRUE(languages.apply(tl::Language::English));
    const QString en = tl::userGuideHtml();
    ASSERT_TRUE(languages.apply(tl::Language::Chinese));
    const QString zh = tl::userGuideHtml();
    EXPECT_TRUE(en.contains(QStringLiteral("Getting started with the device module")));
    EXPECT_TRUE(zh.contains(QStringLiteral("设备端模块入门")));
    for (const QString& html : {en, zh})
        for (const char* key : {"Tracelynx_Data_Generate", "Alt+O", "F11", "tracelynx-devsim"})
            EXPECT_TRUE(html.contains(QLatin1String(key))) << key;
    // Captions the user sees in the Chinese interface are quoted as they are; the English prose has no other CJK.
    QString prose = en;
    prose.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|&quot;[^&]*&quot;")));
    EXPECT_FALSE(prose.contains(cjk));
}

TEST(UserGuide, WindowFollowsTheLanguage) {
    tl::LanguageSwitch languages;
    ASSERT_TRUE(languages.apply(tl::Language::Chinese));
    tl::UserGuideWindow window;
    auto* text = window.findChild<QTextBrowser*>(QStringLiteral("User_Guide_Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("使用指南"));
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("使用指南")));
    ASSERT_TRUE(languages.apply(tl::Language::English));
    QCoreApplication::processEvents(); // LanguageChange reaches the window as a posted event
    EXPECT_EQ(window.windowTitle(), QStringLiteral("User guide"));
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Tracelynx user guide")));
    languages.apply(tl::Language::Chinese);
}

} // namespace
