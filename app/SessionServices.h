// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Services.h"

#include <memory>

// The desktop services chosen for this session, owned for the program's life. Each kind of session has its
// own implementation set; chooseSessionServices() is the one place that decides.
class SessionServices {
public:
    SessionServices() = default;
    virtual ~SessionServices() = default;
    SessionServices(const SessionServices&) = delete;
    SessionServices& operator=(const SessionServices&) = delete;

    virtual const Services& services() const = 0;
};

/// The services for the session Orvalin runs in: the X11 ones (also under XWayland) today.
std::unique_ptr<SessionServices> chooseSessionServices();
