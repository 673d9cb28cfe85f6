/*
 * Turns the capture tool's argument list into one CaptureOptions record to run with, or into a
 * Help or Error record that carries the text to print. parseCaptureOptions walks the arguments
 * once and checks values as it meets them; rules that span several options wait until the loop is
 * over, so --out and --columns, say, may come in either order. The first complaint ends parsing
 * through failure(), which appends the usage. The default format, the usage and the unknown-format
 * error draw on formats(), which must therefore hold at least one entry.
 */
#include "CaptureOptions.h"

#include "Assignment.h"
#include "DeviceLine.h"
#include "Formats.h"
#include "LinkAddress.h"
#include "NetworkLinks.h"
#include "TriggerText.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace tl {

namespace {

// Joins the format keys with "|". The still empty result marks the first entry, so keys a and b
// give "a|b" without a leading bar.
std::string formatChoices() {
    std::string s;
    for (const FormatEntry& f : formats())
        s += (s.empty() ? "" : "|") + std::string(f.key);
    return s;
}

// Accepts the text only if all of it is one number: from_chars must succeed and stop exactly at
// the end. "12" gives 12, while "12x", " 12", "+12", an empty text and a value too large for T
// give none.
template <class T> std::optional<T> number(const std::string& text) {
    T v{};
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    return v;
}

// Decides whether a --set addresses its variable by id or by name, after parseAssignment has split
// the text. The original text is kept beside the parts for later reporting.
std::optional<SetRequest> parseSet(const std::string& text) {
    const auto assignment = device::parseAssignment(text);
    if (!assignment)
        return std::nullopt;
    SetRequest set{text, assignment->name, 0, assignment->value};
    // A name of digits only is an id: "3=1.5" ends with id 3, an empty name and value 1.5. An id
    // of 0 or above kVariables is refused rather than tried as a name, so an empty name in the
    // result means "by id".
    if (assignment->name.find_first_not_of("0123456789") == std::string::npos) {
        const auto id = number<int>(assignment->name);
        if (!id || *id < 1 || *id > device::kVariables)
            return std::nullopt;
        set.name.clear();
        set.id = *id;
    }
    return set;
}

/// A name ending in ".h5" (any letter case) is an HDF5 file.
bool isHdf5Name(const std::string& path) {
    const std::size_t n = path.size();
    // The length test has to come first, or n - 3 would wrap around for a short name. It also asks
    // for something before the dot: "a.h5" passes, ".h5" alone does not.
    return n > 3 && path[n - 3] == '.' && (path[n - 2] == 'h' || path[n - 2] == 'H') && path[n - 1] == '5';
}

// Starts from fresh options, so nothing parsed before the mistake reaches the caller. main prints
// the text to stderr and exits with 2.
CaptureOptions failure(const std::string& why) {
    CaptureOptions o;
    o.action = CaptureOptions::Action::Error;
    o.text = "tracelynx-capture: " + why + "\n\n" + captureUsage();
    return o;
}

} // namespace

std::string captureUsage() {
    return "Usage: tracelynx-capture (--port PATH | --tcp HOST:PORT | --udp [ADDR:]PORT | --mqtt URL/TOPIC)\n"
           "                         [--baud N] [--format " +
           formatChoices() +
           "]\n"
           "                         (--frames N | --seconds S) --out FILE.csv|FILE.h5 [--columns] [--echo-text]\n"
           "                         [--publish URL/PREFIX]\n"
           "                         [--trigger CH:rising|falling|either:LEVEL[:PRE_PERCENT] --window N]\n"
           "                         [--set NAME=VALUE]...\n"
           "\n"
           "Captures samples from a device without a window and writes them in Tracelynx's CSV layout, as\n"
           "a column CSV or as HDF5, each of which Tracelynx loads back. Ends after N samples or S seconds;\n"
           "SIGINT or SIGTERM ends it early and the samples so far are written. One summary line goes to\n"
           "stderr.\n"
           "\n"
           "  --port PATH     serial port (a name under /dev, a full path or a link to one)\n"
           "  --tcp HOST:PORT a device or serial-to-network bridge listening on TCP\n"
           "  --udp [ADDR:]PORT  datagrams to this port, one block each\n"
           "  --mqtt URL/TOPIC   messages of mqtt[s]://[USER[:PASSWORD]@]HOST[:PORT]/TOPIC (+ and # allowed)\n"
           "  --baud N        line rate, default 115200\n"
           "  --format F      wire format, default " +
           std::string(formats().front().key) +
           "\n"
           "  --frames N      stop after N samples\n"
           "  --seconds S     stop after S seconds\n"
           "  --out FILE.csv  where the samples go (replaced only once it is complete); a name ending in .h5\n"
           "                  is written as HDF5: one float32 dataset CH1 .. CH10 per channel\n"
           "  --columns       the CSV with a header row (index, channel titles) and one row per sample,\n"
           "                  as spreadsheets and pandas open it\n"
           "  --echo-text     text lines of the stream (not samples) to stderr\n"
           "  --publish URL/PREFIX  every sample also to PREFIX/samples on that broker, status on PREFIX/status\n"
           "  --trigger WHEN  write only the first triggered window: channel CH (1..10) crossing LEVEL\n"
           "                  on the edge named, the trigger sample at PRE_PERCENT of the window\n"
           "                  (0..100, default 50); the window starts within the capture\n"
           "  --window N      samples in the triggered window\n"
           "  --set NAME=VALUE  sets a device variable once (repeatable): by name as soon as the device's\n"
           "                  description names it, by id (NAME 1..16) right after opening; the answers\n"
           "                  are reported on stderr. The device's text lines need a format that keeps them\n"
           "  --help          this text\n"
           "\n"
           "Exit status: 0 written, 1 the link could not be opened or was lost, or no triggered window\n"
           "came before the capture ended (reason on stderr, nothing written), 2 bad options, 3 written but\n"
           "a --set was not acknowledged (not sent, refused or unanswered; the reason on stderr).\n";
}

// Repeating an option that takes a value replaces the earlier value, except that --set adds to the
// list and a second link option is refused.
CaptureOptions parseCaptureOptions(const std::vector<std::string>& args) {
    CaptureOptions o;
    // Set before the loop so that --format can override it.
    o.format = formats().front().key;
    bool haveFrames = false, haveSeconds = false;
    std::optional<TriggerSettings> trigger;
    std::size_t window = 0;
    bool columns = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes effect as soon as it is reached, dropping what was parsed so far, so the required
        // options may be absent. A mistake further left is still reported first.
        if (a == "--help" || a == "-h") {
            CaptureOptions help;
            help.action = CaptureOptions::Action::Help;
            help.text = captureUsage();
            return help;
        }
        if (a == "--echo-text") {
            o.echoText = true;
            continue;
        }
        if (a == "--columns") {
            columns = true;
            continue;
        }
        const bool link = a == "--port" || a == "--tcp" || a == "--udp" || a == "--mqtt";
        // An option listed here also needs its own branch in the chain below, because the closing
        // else treats whatever is left as --seconds.
        const bool takesValue = link || a == "--baud" || a == "--format" || a == "--frames" || a == "--seconds" ||
                                a == "--out" || a == "--publish" || a == "--trigger" || a == "--window" || a == "--set";
        if (!takesValue)
            return failure("unknown option " + a);
        if (i + 1 >= args.size())
            return failure(a + " needs a value");
        // Steps past the value so that the loop does not read it as an option; it is taken
        // whatever it begins with.
        const std::string& v = args[++i];
        if (link) {
            // The four link options share one address field, so a filled one shows that a link was
            // already given.
            if (!o.port.empty())
                return failure("give one of --port, --tcp, --udp, --mqtt");
            // The kind is the option's name without its dashes ("--tcp" gives "tcp"); only --port
            // differs from its kind, "serial".
            o.kind = a == "--port" ? "serial" : a.substr(2);
            o.port = v;
        } else if (a == "--publish") {
            // Parsed only to report a bad address or a wildcard in the prefix early; the options
            // keep the text as given.
            if (const auto p = parseMqttUrl(v, TopicUse::Publish); !p)
                return failure("--publish: " + linkAddressErrorText(p.error).toStdString());
            o.publish = v;
        } else if (a == "--set") {
            const auto set = parseSet(v);
            if (!set)
                return failure("--set needs NAME=VALUE with a variable name (up to 15 printable characters, "
                               "no blank, no $) or an id 1..16 and one number, not " +
                               v);
            o.sets.push_back(*set);
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--format") {
            if (!findFormat(v))
                return failure("unknown format " + v + " (" + formatChoices() + ")");
            o.format = v;
        } else if (a == "--baud") {
            const auto n = number<int>(v);
            if (!n || *n <= 0)
                return failure("--baud needs a positive whole number");
            o.baud = *n;
        } else if (a == "--frames") {
            const auto n = number<long long>(v);
            if (!n || *n <= 0)
                return failure("--frames needs a positive whole number");
            o.frames = *n;
            haveFrames = true;
        } else if (a == "--trigger") {
            trigger = parseTriggerText(v);
            if (!trigger)
                return failure("--trigger needs CH:rising|falling|either:LEVEL[:PRE_PERCENT] with CH 1..10 and "
                               "PRE_PERCENT 0..100, not " +
                               v);
        } else if (a == "--window") {
            const auto n = number<std::size_t>(v);
            if (!n || *n == 0)
                return failure("--window needs a positive whole number");
            window = *n;
        } else {
            // from_chars also reads "inf" and "nan". The finite test is needed because NaN <= 0 is
            // false and would otherwise pass.
            const auto s = number<double>(v);
            if (!s || !std::isfinite(*s) || *s <= 0)
                return failure("--seconds needs a positive number");
            o.seconds = *s;
            haveSeconds = true;
        }
    }
    // Also catches a link option given with an empty address.
    if (o.port.empty())
        return failure("--port (or --tcp, --udp, --mqtt) is required");
    if (o.out.empty())
        return failure("--out is required");
    // The suffix decides on HDF5 and --columns can only refine a CSV, so the two together are an
    // error instead of one silently winning.
    if (isHdf5Name(o.out)) {
        if (columns)
            return failure("--columns is for a CSV file, not " + o.out);
        o.layout = CaptureOptions::OutLayout::Hdf5;
    } else if (columns) {
        o.layout = CaptureOptions::OutLayout::ColumnCsv;
    }
    // Equal flags mean that both were given or neither was; either way the end of the capture
    // would not be defined by exactly one limit.
    if (haveFrames == haveSeconds)
        return failure("give either --frames or --seconds");
    // --window rejects 0, so a window above 0 means that the option was given.
    if (trigger.has_value() != (window > 0))
        return failure("--trigger and --window go together");
    if (trigger) {
        // The trigger text carries no window length, so it is filled in here, before the copy into
        // the options.
        trigger->windowLength = window;
        o.trigger = trigger;
    }
    return o;
}

// For MQTT the URL is parsed again and rebuilt by safeText(), which leaves the password out. It is
// read as a subscription because this address may hold + and #, which the Publish use refuses.
// Other kinds are shown as given.
std::string CaptureOptions::shownAddress() const {
    if (kind == "mqtt")
        if (const auto a = parseMqttUrl(port, TopicUse::Subscribe))
            return a.value->safeText();
    return port;
}

} // namespace tl
