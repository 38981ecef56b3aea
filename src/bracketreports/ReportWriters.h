#pragma once

namespace kv {

class ReportEngine;

// Every report writer of the suite, one line each, on an engine. The pool manager and the
// players' program register the same writers; the players' engine builds only the reports it
// offers.
void RegisterReportWriters(ReportEngine& engine);

}  // namespace kv
