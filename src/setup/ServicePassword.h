#pragma once

namespace kv {

class Interface;
struct SetupRecord;

// The hosted entry service gives a password per template type: when a pool's template was
// switched away from oldTemplateID while it holds a password, the organiser is told to get a new
// one and the old one is dropped. Tournament Setup and the wizard's mini pools say it alike.
void DropServicePasswordOfOldTemplate(SetupRecord& setup, int oldTemplateID, Interface& iface);

}  // namespace kv
