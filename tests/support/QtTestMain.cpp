// GoogleTest entry point for tests that need a QApplication.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// Leaks inside the window system and font libraries are not ours to fix. The browser engine's own library
// frees with sized deletes ASan cannot match; the web kind turns that check off for its tests only.
#ifndef TL_ASAN_OPTIONS
#define TL_ASAN_OPTIONS "detect_leaks=0"
#endif
extern "C" const char* __asan_default_options() {
    return TL_ASAN_OPTIONS;
}

int main(int argc, char** argv) {
    // Listing the tests (ctest discovery) needs no display.
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    qputenv("QT_QPA_PLATFORM", TL_TEST_PLATFORM);
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    // With no session bus, Qt's D-Bus thread would fork dbus-launch to start one; a fork while another
    // thread holds a sanitizer lock deadlocks the child (seen once as a test hanging for minutes). A
    // test that needs a bus runs under dbus-run-session, which sets the address.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    std::unique_ptr<QApplication> app;
    if (!listing)
        app = std::make_unique<QApplication>(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
