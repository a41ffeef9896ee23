// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandConnection.h"

#include "kwin-fake-input-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QSocketNotifier>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

std::shared_ptr<WaylandConnection> WaylandConnection::open()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    return openOn(display);
}

std::shared_ptr<WaylandConnection> WaylandConnection::openOn(wl_display* display)
{
    std::shared_ptr<WaylandConnection> connection(new WaylandConnection(display));
    // The first round trip announces the globals; the second lets the seat describe itself.
    if (!connection->roundtrip() || !connection->roundtrip())
        return nullptr;
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : m_display(display)
{
    static const wl_registry_listener listener = {
        .global = &WaylandConnection::global,
        .global_remove = &WaylandConnection::globalRemove,
    };
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &listener, this);
    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WaylandConnection::dispatchIncoming);
}

WaylandConnection::~WaylandConnection()
{
    delete m_notifier;
    if (m_toplevels)
        zwlr_foreign_toplevel_manager_v1_stop(m_toplevels);
    if (m_dataControl)
        zwlr_data_control_manager_v1_destroy(m_dataControl);
    if (m_fakeInput)
        org_kde_kwin_fake_input_destroy(m_fakeInput);
    if (m_virtualKeyboard)
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(m_virtualKeyboard));
    if (m_seat)
        wl_seat_destroy(m_seat);
    wl_registry_destroy(m_registry);
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
}

void WaylandConnection::global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                               uint32_t version)
{
    auto* self = static_cast<WaylandConnection*>(data);
    const auto bind = [&](const wl_interface* wanted, uint32_t highest) {
        return wl_registry_bind(registry, name, wanted, std::min(version, highest));
    };
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat)
        self->m_seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0 && !self->m_dataControl)
        self->m_dataControl =
            static_cast<zwlr_data_control_manager_v1*>(bind(&zwlr_data_control_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0 && !self->m_virtualKeyboard)
        self->m_virtualKeyboard =
            static_cast<zwp_virtual_keyboard_manager_v1*>(bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !self->m_toplevels)
        self->m_toplevels =
            static_cast<zwlr_foreign_toplevel_manager_v1*>(bind(&zwlr_foreign_toplevel_manager_v1_interface, 2));
    // Older versions move the pointer only: no keys, so no paste route.
    else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && !self->m_fakeInput &&
             version >= fakeInputKeysVersion)
        self->m_fakeInput =
            static_cast<org_kde_kwin_fake_input*>(bind(&org_kde_kwin_fake_input_interface, fakeInputKeysVersion));
}

void WaylandConnection::globalRemove(void*, wl_registry*, uint32_t)
{
    // A seat or manager that goes away ends in errors on the objects made from it; nothing to do here.
}

bool WaylandConnection::roundtrip()
{
    if (wl_display_roundtrip(m_display) < 0) {
        m_notifier->setEnabled(false);
        Q_EMIT broken();
        return false;
    }
    return true;
}

void WaylandConnection::flush()
{
    wl_display_flush(m_display);
}

bool WaylandConnection::isBroken() const
{
    return wl_display_get_error(m_display) != 0;
}

void WaylandConnection::dispatchIncoming()
{
    while (wl_display_prepare_read(m_display) != 0)
        wl_display_dispatch_pending(m_display);
    wl_display_flush(m_display);
    if (wl_display_read_events(m_display) < 0) {
        m_notifier->setEnabled(false);
        Q_EMIT broken();
        return;
    }
    wl_display_dispatch_pending(m_display);
    wl_display_flush(m_display);
}
