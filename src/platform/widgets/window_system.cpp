/*
 * Puts its own Qt message handler in place while a WindowSystemStart stands. Messages short of
 * fatal go on a list; a fatal one takes its reason from that list, tells the callback and ends the
 * process. The destructor replays the list through the former handler. The state is file-wide
 * because a Qt message handler is a plain function, so only one start may stand at a time.
 */
#include "platform/widgets/window_system.hpp"

#include <QMessageLogger>
#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <utility>
#include <vector>

namespace fv {

namespace {

// Holds copies of its strings, so that they outlast the handler call.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

std::function<void(const std::string&)> g_failed;
std::vector<HeldMessage> g_held;
QtMessageHandler g_previous = nullptr;

// What Qt said of its window system before it gave up: the first word of
// its platform code, else the first it said at all, else its last word.
std::string Reason(const QString& fatal)
{
    const HeldMessage* first = nullptr;
    for (const HeldMessage& held : g_held) {
        if (held.type == QtDebugMsg || held.type == QtInfoMsg)
            continue;
        // A test for the prefix: "qt.qpa.plugin" matches too.
        if (held.category.rfind("qt.qpa", 0) == 0)
            return held.text.trimmed().toStdString();
        if (!first)
            first = &held;
    }
    if (first)
        return first->text.trimmed().toStdString();
    return fatal.section('\n', 0, 0).trimmed().toStdString();
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        if (g_failed)
            g_failed(Reason(text));
        // Ends the process here, without running destructors or exit handlers; on return Qt would
        // abort.
        std::_Exit(1);
    }
    g_held.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

WindowSystemStart::WindowSystemStart(std::function<void(const std::string& reason)> failed)
{
    g_failed = std::move(failed);
    g_held.clear();
    g_previous = qInstallMessageHandler(Hold);
}

WindowSystemStart::~WindowSystemStart()
{
    // Must come before the replay, or the messages would land in Hold() again.
    qInstallMessageHandler(g_previous);
    g_failed = nullptr;
    for (const HeldMessage& held : std::exchange(g_held, {})) {
        const QMessageLogger logger(nullptr, 0, nullptr, held.category.empty() ? "default" : held.category.c_str());
        const QByteArray text = held.text.toLocal8Bit();
        // Passed as an argument to "%s", so a percent sign in the text is not read as a format.
        switch (held.type) {
        case QtDebugMsg:
            logger.debug("%s", text.constData());
            break;
        case QtInfoMsg:
            logger.info("%s", text.constData());
            break;
        case QtWarningMsg:
            logger.warning("%s", text.constData());
            break;
        default:
            logger.critical("%s", text.constData());
            break;
        }
    }
}

}  // namespace fv
