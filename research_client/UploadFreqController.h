#pragma once
// Decides whether a buffered upload goes out now. The caller counts the attempt first
// (UploadCounter + 1), then asks ShouldSend:
//
//     Always  yes
//     Freq    when the counter is a multiple of the frequency (0: only at counter 0; -1: always)
//     Flush   yes, once: the mode in force goes back to what it was before SetNextFlush
#include "research_client/UploadFreqMode.h"

namespace Orv::DataCollection {

class UploadFreqController {
public:
    explicit UploadFreqController(UploadFreqMode initState);

    int CommitUploadFrequency() const { return commitUploadFrequency; }
    // 1 gives Always, more gives Freq (both modes); 0 or less fails with
    // "Invalid value set for the commit upload frequency." and changes nothing.
    void CommitUploadFrequency(int frequency);

    int UploadCounter() const { return commitUploadCounter; }
    void UploadCounter(int counter) { commitUploadCounter = counter; }

    UploadFreqMode DataUploadMode() const { return dataUploadMode; }
    void DataUploadMode(UploadFreqMode mode) { dataUploadMode = mode; }

    void SetNextFlush();
    bool ShouldSend();

    // Frequency 1, counter 0, both modes `mode`.
    void Reset(UploadFreqMode mode = UploadFreqMode::Always);

    int commitUploadFrequency = 1;
    int commitUploadCounter = 0;
    UploadFreqMode preFlushState;

private:
    UploadFreqMode dataUploadMode;
};

}  // namespace Orv::DataCollection
