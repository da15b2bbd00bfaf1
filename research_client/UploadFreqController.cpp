/*
 * Keeps a current upload mode and the mode to return to after a one-time flush. SetNextFlush saves
 * the first and switches to Flush; the next ShouldSend answers yes and switches back. The counter
 * is only read here when deciding; the caller advances it.
 */
#include "research_client/UploadFreqController.h"

#include <stdexcept>

namespace Orv::DataCollection {

UploadFreqController::UploadFreqController(UploadFreqMode initState)
    : preFlushState(initState), dataUploadMode(initState) {}

void UploadFreqController::CommitUploadFrequency(int frequency) {
    if (frequency <= 0) throw std::invalid_argument("Invalid value set for the commit upload frequency.");
    commitUploadFrequency = frequency;
    const UploadFreqMode mode = frequency == 1 ? UploadFreqMode::Always : UploadFreqMode::Freq;
    preFlushState = mode;
    dataUploadMode = mode;
}

void UploadFreqController::SetNextFlush() {
    // A second call before the flush is used must not save Flush as the mode to return to.
    if (dataUploadMode != UploadFreqMode::Flush) preFlushState = dataUploadMode;
    dataUploadMode = UploadFreqMode::Flush;
}

bool UploadFreqController::ShouldSend() {
    switch (dataUploadMode) {
        case UploadFreqMode::Always:
            return true;
        case UploadFreqMode::Freq:
            if (commitUploadFrequency == -1) return true;
            // Handled apart because the remainder below would divide by zero.
            if (commitUploadFrequency == 0) return commitUploadCounter == 0;
            // With frequency 3, counters 3 and 6 send while 4 and 5 wait.
            return commitUploadCounter % commitUploadFrequency == 0;
        case UploadFreqMode::Flush:
            dataUploadMode = preFlushState;
            return true;
    }
    return false;
}

void UploadFreqController::Reset(UploadFreqMode mode) {
    commitUploadFrequency = 1;
    commitUploadCounter = 0;
    preFlushState = mode;
    dataUploadMode = mode;
}

}  // namespace Orv::DataCollection
