#pragma once
// The batch form of the row save, for tests, in front of a platform server that only has the
// one-row save (test scaffolding, on its own threads). It advertises
//   "capabilities": {"save_batch": {"path": "saveBatch", "max_rows": R, "max_bytes": B}}
// in every token answer, answers POST /trelis/saveBatch by saving each row through the server's
// /trelis/save with the row's Idempotency-Key (503 for the whole batch when the server cannot be
// reached or answers 5xx for any of them) and forwards everything else as it is.
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include <httplib.h>

namespace velmora_tests {

class BatchAdapter {
public:
    BatchAdapter(int upstreamPort, std::size_t maxRows = 100, std::size_t maxBytes = 262144);
    ~BatchAdapter();
    BatchAdapter(const BatchAdapter&) = delete;
    BatchAdapter& operator=(const BatchAdapter&) = delete;

    int Port() const { return port_; }
    void SetUpstreamPort(int port) { upstreamPort_ = port; }
    std::size_t Batches() const { return batches_; }
    std::size_t BatchedRows() const { return batchedRows_; }

private:
    void Forward(const httplib::Request& request, httplib::Response& response);
    void SaveBatch(const httplib::Request& request, httplib::Response& response);

    std::atomic<int> upstreamPort_;
    std::size_t maxRows_;
    std::size_t maxBytes_;
    std::atomic<std::size_t> batches_{0};
    std::atomic<std::size_t> batchedRows_{0};
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace velmora_tests
