/*
 * Supplies the failure text and the sample groups of the two header tabs; letter_ picks the
 * groups.
 */
#include "reportoptions/HeaderTab.h"

namespace kv {

QString HeaderTab::ValidationFailureText() const {
    return "An error has been encountered trying to validate the header report information.";
}

std::vector<PreviewId> HeaderTab::Previews() const {
    if (letter_ == 'H') return {PreviewId::AsOfTitle, PreviewId::PlayerHeading, PreviewId::PlayerData};
    return {PreviewId::TieBreak, PreviewId::Scoring, PreviewId::Comments};
}

}  // namespace kv
