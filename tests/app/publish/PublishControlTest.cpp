// "发布到 MQTT" in the main menu: samples out to a real broker per tick, a refused address unchecks
// the item with a message, and the settings keep everything but the password.
#include "PublishControl.h"
#include "ConfigHome.h"
#include "MosquittoBroker.h"
#include "PublishSettingsDialog.h"
#include "SamplesSubscriber.h"
#include "SettingsStore.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tl {
namespace {

using test::MosquittoBroker;

// Drives the publishing switch of a menu without a main window: samples go to a local broker, an
// unusable address is refused, and settings are written and read back. A last test takes the
// settings dialog by itself. The choice has to be set before the item is checked, because checking
// either starts publishing or, if the address is refused, unchecks the item again. Samples are
// then handed over one by one, and the test calls the tick itself before it looks for them at the
// subscriber.
const QLatin1String kTestKey{"\\PublishTest"};

class PublishControlTest : public ConfigHomeTest {
protected:
    QMenu menu_;
    // Takes the address of menu_, so it must stay declared after it: members are built in order
    // and destroyed in reverse, which keeps the menu alive as long as the control.
    PublishControl control_{&menu_, nullptr};
};

TEST_F(PublishControlTest, SwitchedOnEverySampleReachesTheBrokerPerTick) {
    if (!MosquittoBroker::installed())
        GTEST_SKIP() << "mosquitto not installed";
    test::SamplesSubscriber subscriber;
    ASSERT_TRUE(subscriber.start(QStringLiteral("lab/b7")));

    control_.setChoice(subscriber.choice());
    const float before[1] = {9};
    control_.addSample(before); // not publishing yet: dropped, not numbered
    control_.Publish_Item->setChecked(true);
    EXPECT_TRUE(control_.publishing());
    // The connection is made while events run, so the samples wait until it stands, for at most
    // five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control_.publisher().connected(); }, 5000));
    const float a[2] = {1.5f, -2};
    const float b[3] = {3, 4, 5};
    control_.addSample(a);
    control_.addSample(b);
    control_.tick();
    // Each line starts with a running number, followed by as many values as the sample had. The
    // first sample sent while publishing gets 0, so the early one holding 9 used up no number.
    EXPECT_EQ(subscriber.waitForLines(2), (QStringList{"0,1.5,-2", "1,3,4,5"}));
    EXPECT_TRUE(control_.healthText().contains(QStringLiteral("已发布：2")));

    control_.Publish_Item->setChecked(false);
    EXPECT_FALSE(control_.publishing());
    EXPECT_TRUE(control_.healthText().isEmpty());
}

TEST_F(PublishControlTest, RefusedAddressUnchecksTheItemWithAMessage) {
    QStringList messages;
    // Connected before the item is checked, because the message is expected by the time setChecked
    // returns; no events run in between.
    QObject::connect(&control_, &PublishControl::failed,
                     [&](const QString&, const QString& text) { messages << text; });
    PublishChoice c;
    c.server = QStringLiteral("mqtt://127.0.0.1:1883");
    // In MQTT "#" is a wildcard for subscriptions and may not appear in a topic that is published
    // to, so this prefix is unusable whatever the server.
    c.prefix = QStringLiteral("lab/#");
    control_.setChoice(c);
    control_.Publish_Item->setChecked(true);
    EXPECT_FALSE(control_.Publish_Item->isChecked());
    EXPECT_FALSE(control_.publishing());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages.first().isEmpty());
}

TEST_F(PublishControlTest, SettingsKeepEverythingButThePassword) {
    PublishChoice c{QStringLiteral("mqtts://broker.lab:8884"), QStringLiteral("lab/b1"), QStringLiteral("bench-1"),
                    QStringLiteral("bench"), QStringLiteral("Hunter2-Secret")};
    control_.setChoice(c);
    {
        // The scope ends the store, and the key is closed before that, so the file is complete
        // when it is read below.
        SettingsStore store;
        ASSERT_TRUE(store.openKey(kTestKey, true));
        control_.writeSettings(store);
        ASSERT_TRUE(store.closeKey());
    }
    QFile ini(SettingsStore::iniFilePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray stored = ini.readAll();
    EXPECT_TRUE(stored.contains("broker.lab"));
    // Searches for the first part of the password only, so that a shortened copy would be found
    // too.
    EXPECT_FALSE(stored.contains("Hunter2")) << "the password reached the settings file";

    QMenu menu;
    // A fresh control has only the store to take values from, so nothing can match merely because
    // it was still in memory.
    PublishControl again(&menu, nullptr);
    SettingsStore store;
    ASSERT_TRUE(store.openKey(kTestKey, false));
    again.readSettings(store);
    EXPECT_EQ(again.choice().server, c.server);
    EXPECT_EQ(again.choice().prefix, c.prefix);
    EXPECT_EQ(again.choice().clientId, c.clientId);
    EXPECT_EQ(again.choice().user, c.user);
    EXPECT_TRUE(again.choice().password.isEmpty());
    EXPECT_FALSE(again.Publish_Item->isChecked());
}

TEST_F(PublishControlTest, DialogMasksThePasswordAndRefusesAddressesThatDoNotParse) {
    PublishSettingsDialog dialog(PublishChoice{});
    EXPECT_EQ(dialog.Password_Edit->echoMode(), QLineEdit::Password);
    dialog.show();
    // "+" is the other MQTT wildcard. A refused accept leaves the dialog open with an error text,
    // and the same dialog can then be corrected and accepted.
    dialog.Prefix_Edit->setText(QStringLiteral("lab/+"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "a prefix with a wildcard was taken";
    EXPECT_FALSE(dialog.Error_Label->text().isEmpty());
    dialog.Prefix_Edit->setText(QStringLiteral("lab/b2"));
    dialog.Password_Edit->setText(QStringLiteral("pw"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.choice().password, QStringLiteral("pw"));
}

} // namespace
} // namespace tl
