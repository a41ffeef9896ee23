// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Enrichment namespace, from recognising what was copied to pasting the titled link. Its parts live in
// their own headers; this one gathers them.
#include "enrichment/Detection.h"
#include "enrichment/Pipeline.h"
#include "enrichment/StyleMarkers.h"
#include "enrichment/Templates.h"
