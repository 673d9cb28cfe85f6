// The online resources window's addresses: optional settings, examples when absent, home page = shop link.
#include "FormFixture.h"

#include "ConfigurationKey.h"
#include "SettingsStore.h"

// Before the restart the form must hold the values of a default-constructed ResourceLinks;
// afterwards it must hold six stored addresses, read by a newly started form. The home page is
// compared with shopAddress() in the first half, because it follows the shop link until it has a
// setting of its own.
TEST_F(FormTest, ResourceAddressesComeFromTheSettingsOrTheirExamples) {
    const tl::ResourceLinks examples;
    EXPECT_EQ(form->resourceLinks().messageBoard, examples.messageBoard);
    EXPECT_EQ(form->resourceLinks().resourceCloud, examples.resourceCloud);
    EXPECT_EQ(form->resourceLinks().resourceList, examples.resourceList);
    EXPECT_EQ(form->resourceLinks().homePage, form->shopAddress());

    struct Setting {
        QLatin1String name;
        QString value;
        // A pointer to member lets one loop compare a different field for each table row.
        QString tl::ResourceLinks::*field;
    };
    // The addresses differ in their last part, so a setting that lands in the wrong field fails
    // the comparison.
    const Setting settings[] = {
        {tl::config::kMessageBoardAddress, "http://127.0.0.1:1/board", &tl::ResourceLinks::messageBoard},
        {tl::config::kResourceCloudAddress, "http://127.0.0.1:1/cloud", &tl::ResourceLinks::resourceCloud},
        {tl::config::kWebShopAddress, "http://127.0.0.1:1/shop", &tl::ResourceLinks::webShop},
        {tl::config::kForumAddress, "http://127.0.0.1:1/forum", &tl::ResourceLinks::forum},
        {tl::config::kResourceListAddress, "http://127.0.0.1:1/list.txt", &tl::ResourceLinks::resourceList},
        {tl::config::kShopAddress, "http://127.0.0.1:1/home", &tl::ResourceLinks::homePage},
    };
    {
        tl::SettingsStore store;
        ASSERT_TRUE(store.openKey(tl::config::kKey, true));
        for (const Setting& s : settings)
            store.writeString(s.name, s.value);
        // Closing before restart() means the new form reads finished settings.
        ASSERT_TRUE(store.closeKey());
    }
    restart();
    for (const Setting& s : settings)
        EXPECT_EQ(form->resourceLinks().*s.field, s.value) << s.name.data();
}
