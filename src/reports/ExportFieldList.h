#pragma once

#include <QString>

#include "output/ExportChoices.h"

namespace kv {

struct Pool;

// The fields a report offers in the Export Properties window, in order, and its export object
// name (LoadFields): standings fields by type (their scenario fields only when the layout shows
// one, never for F4), player listing and player scenario fields, the bracket game fields of PS,
// PP, PX and TR by pool size, and the fixed lists of the other reports. An unknown code offers
// nothing; an unknown standings type offers nothing and carries its message. Each bracket game field
// carries its game (PS: the opening game whose two teams it names; PP, PX, TR: the game it names the
// winner of).
ExportOffer LoadExportFields(const Pool& pool, const QString& code, const QString& standingsType);

}  // namespace kv
