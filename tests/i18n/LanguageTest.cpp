// The interface language: switching at once, the choice remembered, and a translation for every text.
#include "Language.h"
#include "LanguageMenu.h"
#include "MainMenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <QXmlStreamReader>

#include <vector>

namespace {

// Besides the ideographs this covers CJK punctuation and the full-width forms, so a full-width
// comma left in an English text is found too.
const QRegularExpression kCjk(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // Points the per-user configuration at a fresh directory, so a remembered choice from the
        // user or an earlier test does not reach this one.
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    }
    // Translations are installed for the whole application, so the language is put back for the
    // tests that follow.
    void TearDown() override { languages.apply(tl::Language::Chinese); }
    QTemporaryDir home;
    tl::LanguageSwitch languages;
};

// Codes must match exactly: an upper-case or empty code gives no language rather than a default.
TEST_F(LanguageTest, CodesRoundTrip) {
    EXPECT_EQ(tl::languageFromCode("zh"), tl::Language::Chinese);
    EXPECT_EQ(tl::languageFromCode("en"), tl::Language::English);
    EXPECT_FALSE(tl::languageFromCode("EN"));
    EXPECT_FALSE(tl::languageFromCode(""));
    EXPECT_STREQ(tl::languageCode(tl::Language::English), "en");
}

// The menus are built once and must change their texts in place. Going back to Chinese at the end
// shows that the first texts can be restored after a translation.
TEST_F(LanguageTest, MenusSwitchAtOnceAndBack) {
    QWidget owner;
    tl::MainMenus menus(&owner);
    ASSERT_TRUE(languages.apply(tl::Language::Chinese));
    EXPECT_EQ(menus.Menu_Save_Item->text(), QStringLiteral("保存数据"));
    EXPECT_EQ(menus.Clear_Chart_Item->text(), QStringLiteral("    清空图表")); // designed padding kept
    ASSERT_TRUE(languages.apply(tl::Language::English));
    EXPECT_EQ(menus.Menu_Save_Item->text(), QStringLiteral("Save data"));
    EXPECT_EQ(menus.Clear_Chart_Item->text(), QStringLiteral("Clear chart"));
    EXPECT_EQ(menus.Extensions_Menu->title(), QStringLiteral("Extensions"));
    // Looks at the actions directly in these menus and does not descend into submenus. Separators
    // pass, having no text.
    for (QMenu* m : {menus.Menu_PopupMenu, menus.SYS_PopupMenu, menus.Chart_Menu})
        for (QAction* a : m->actions())
            EXPECT_FALSE(a->text().contains(kCjk)) << a->text().toStdString();
    ASSERT_TRUE(languages.apply(tl::Language::Chinese));
    EXPECT_EQ(menus.Menu_Save_Item->text(), QStringLiteral("保存数据"));
}

TEST_F(LanguageTest, MenuChoiceSwitchesAndIsRemembered) {
    QWidget owner;
    tl::MainMenus menus(&owner);
    tl::LanguageMenu languageMenu(menus.Menu_PopupMenu, menus.Menu_Exit_Item, &languages);
    // Checked after the menu is built, so building it must not store a choice.
    EXPECT_FALSE(tl::storedLanguage());
    // Found by object name, because the visible text may change with the language.
    QAction* english = languageMenu.menu()->findChild<QAction*>(QStringLiteral("Language_English_Item"));
    ASSERT_NE(english, nullptr);
    // Takes the same path as a click, through the action's signal.
    english->trigger();
    EXPECT_EQ(languages.current(), tl::Language::English);
    EXPECT_TRUE(english->isChecked());
    EXPECT_EQ(languageMenu.menu()->title(), QStringLiteral("Language"));
    EXPECT_EQ(menus.Menu_Exit_Item->text(), QStringLiteral("Exit"));
    EXPECT_EQ(tl::storedLanguage(), tl::Language::English);
}

struct TsMessage {
    QString source;
    QString translation;
    bool finished = false;
};

/// The messages of one of the program's translation files.
std::vector<TsMessage> readTs(const char* name) {
    QFile ts(QStringLiteral(TL_SOURCE_DIR "/i18n/") + QLatin1String(name));
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(ts.open(QIODevice::ReadOnly)) << name;
    QXmlStreamReader xml(&ts);
    std::vector<TsMessage> messages;
    // Kept across loop turns: source and translation are sibling elements, and the source comes
    // first in a message.
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // Read before readElementText, which moves the reader on to the end of the element,
            // where the attributes are gone.
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            messages.push_back({source, xml.readElementText(), !unfinished});
        }
    }
    // The loop also ends on a parse error, so without this check a broken file would look like a
    // short one.
    EXPECT_FALSE(xml.hasError()) << name << ": " << xml.errorString().toStdString();
    return messages;
}

// Every text the sources mark for translation has a finished English translation without CJK.
TEST(Translations, EveryPhraseHasEnglish) {
    const std::vector<TsMessage> messages = readTs("tracelynx_en.ts");
    // With no messages the loop below would check nothing and the test would pass.
    EXPECT_GT(messages.size(), 0u);
    for (const TsMessage& m : messages) {
        EXPECT_TRUE(m.finished) << m.source.toStdString();
        EXPECT_FALSE(m.translation.isEmpty()) << m.source.toStdString();
        EXPECT_FALSE(m.translation.contains(kCjk)) << m.source.toStdString() << " -> " << m.translation.toStdString();
    }
}

// Windows written with English source texts show Chinese in the Chinese interface.
TEST(Translations, EveryEnglishSourceHasChinese) {
    // Two letters in a row count as a word, which leaves out texts made of signs, digits or single
    // letters.
    const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    int english = 0;
    for (const TsMessage& m : readTs("tracelynx_zh.ts")) {
        // Chinese sources stay as they are; "XY", "dB" and the like read the same in both
        if (m.source.contains(kCjk) || !m.source.contains(word) || m.source == QLatin1String("XY"))
            continue;
        ++english;
        EXPECT_TRUE(m.finished) << m.source.toStdString();
        // An unchanged text is accepted, as for "dB", which has two letters and so gets past the
        // filter above.
        EXPECT_TRUE(m.translation.contains(kCjk) || m.translation == m.source)
            << m.source.toStdString() << " -> " << m.translation.toStdString();
    }
    // Fails if the filter skipped every message, which would leave nothing checked.
    EXPECT_GT(english, 0);
}

// A lookup goes by context and source text, and gives back the source when no translation is
// found. So "Rising" changes only in the Chinese interface, and a Chinese source stays as it is
// there.
TEST_F(LanguageTest, ChineseInterfaceTranslatesEnglishSources) {
    ASSERT_TRUE(languages.apply(tl::Language::Chinese));
    EXPECT_EQ(QCoreApplication::translate("tl::TriggerPanel", "Rising"), QStringLiteral("上升沿"));
    EXPECT_EQ(QCoreApplication::translate("tl::MainMenus", "保存数据"), QStringLiteral("保存数据"));
    ASSERT_TRUE(languages.apply(tl::Language::English));
    EXPECT_EQ(QCoreApplication::translate("tl::TriggerPanel", "Rising"), QStringLiteral("Rising"));
}

} // namespace
