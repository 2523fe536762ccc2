// The window manager's presence as the X display shows it: the owner of the ICCCM selection
// "WM_S<screen>", or the window that the root window's "_NET_SUPPORTING_WM_CHECK" names.
#include "zcwindowmanagercheck.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// xcb hands out replies allocated with malloc, which the caller must release with free; this
// pointer does so on every path.
template <typename T>
using ZTReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
ZTReply<T> Reply(T* reply)
{
    return ZTReply<T>(reply, &std::free);
}

// Gives no atom when the request fails. With onlyIfExists the server does not create a missing
// name but answers none, which here means that nobody can have set such a property.
xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name, bool onlyIfExists)
{
    const auto reply = Reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists ? 1 : 0, static_cast<uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Screens can only be reached by stepping through the list: screen 1 is found after one step. A
// number past the end gives no window.
xcb_window_t RootOf(xcb_connection_t* connection, int screenNumber)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i)
        if (i == screenNumber)
            return it.data->root;
    return XCB_WINDOW_NONE;
}

// The window a window's "_NET_SUPPORTING_WM_CHECK" names, or none.
xcb_window_t CheckWindowOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t check)
{
    // The length counts 32-bit units, so 1 asks for the four bytes of one window id.
    const auto reply = Reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // A missing property comes back as a reply with another type, and a window that is gone as no
    // reply; both end as no window.
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    xcb_window_t named = XCB_WINDOW_NONE;
    std::memcpy(&named, xcb_get_property_value(reply.get()), sizeof named);
    return named;
}

bool AskTheDisplay()
{
    // xcb_connect fills this in from the DISPLAY setting, and it picks both the selection name and
    // the root window below.
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (!connection || xcb_connection_has_error(connection))
    {
        // A connection in error still has to be disconnected to free it.
        if (connection)
            xcb_disconnect(connection);
        return true;
    }
    bool running = false;
    // Screen 0 gives "WM_S0". Having an owner for this selection is enough, and the property is
    // then not asked for.
    const xcb_atom_t selection = Atom(connection, "WM_S" + std::to_string(screenNumber), false);
    if (selection != XCB_ATOM_NONE)
    {
        const auto owner =
            Reply(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
        running = owner && owner->owner != XCB_WINDOW_NONE;
    }
    // Leaving the atom at none skips the second test once the first has found a window manager.
    const xcb_atom_t check =
        running ? static_cast<xcb_atom_t>(XCB_ATOM_NONE) : Atom(connection, "_NET_SUPPORTING_WM_CHECK", true);
    if (check != XCB_ATOM_NONE)
    {
        // A window manager's check window names itself; a stale root property names a window that
        // no longer does.
        const xcb_window_t named = CheckWindowOf(connection, RootOf(connection, screenNumber), check);
        // The property is read twice, first on the root and then on the window it names. If the
        // root names window 5, window 5 must name 5 too; a destroyed window gives none and fails
        // the comparison.
        running = named != XCB_WINDOW_NONE && CheckWindowOf(connection, named, check) == named;
    }
    xcb_disconnect(connection);
    return running;
}

}  // namespace

bool IsWindowManagerRunning()
{
    // Tested before the static below, so other platforms never open an X connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    // The first call decides for the whole process: a window manager started or ended later does
    // not change the answer. The language makes this initialisation run once even with several
    // threads calling.
    static const bool running = AskTheDisplay();
    return running;
}
