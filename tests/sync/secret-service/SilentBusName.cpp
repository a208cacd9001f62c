/*
 * Takes a name on the session bus over a private connection, then discards the method calls that
 * reach it, so callers run into their own timeouts. The constructor connects, requests the name
 * and only then installs the dropCalls filter; the destructor removes the filter before it closes
 * the connection. The filter gets no user data and touches no member, so it needs no lock on
 * GDBus's worker thread.
 */
#include "SilentBusName.h"

#include <gio/gio.h>

#include <stdexcept>

namespace tvrn::testing
{
namespace
{
// Runs on GDBus's worker thread: every call to us is swallowed, so no reply ever goes out.
GDBusMessage* dropCalls(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer)
{
    if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL)
    {
        // A filter owns the message it is given. Returning null drops the message, so its
        // reference has to be released here or it leaks.
        g_object_unref(message);
        return nullptr;
    }
    return message;
}
} // namespace

SilentBusName::SilentBusName(const std::string& name)
{
    GError* error = nullptr;
    // The shared connection from g_bus_get_sync would put the filter in the way of other code in
    // this process.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (address != nullptr)
        connection = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
    g_free(address);
    if (connection == nullptr)
    {
        // Copied first, because g_clear_error frees the message.
        const std::string reason = error != nullptr ? error->message : "no session bus";
        g_clear_error(&error);
        throw std::runtime_error("no session bus: " + reason);
    }
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name.c_str(), 4u /* DBUS_NAME_FLAG_DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    // Stays 0 when the call fails; a name held elsewhere gives 3, as queueing is off. Both end in
    // the throw below.
    guint32 answer = 0;
    if (reply != nullptr)
    {
        g_variant_get(reply, "(u)", &answer);
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    // 1: DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER
    if (answer != 1)
    {
        g_object_unref(connection);
        throw std::runtime_error("cannot own " + name);
    }
    filter = g_dbus_connection_add_filter(connection, dropCalls, nullptr, nullptr);
}

SilentBusName::~SilentBusName()
{
    g_dbus_connection_remove_filter(connection, filter);
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
}
} // namespace tvrn::testing
