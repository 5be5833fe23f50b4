// Lets a task's connections write and report their blocks side by side, none waiting for
// another, until the task closes the gate; closing waits for those still inside.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform::download {

class WriteGate {
public:
    // False once the gate is closed: the file may be gone.
    bool Enter();
    void Leave();
    // Admits no one more, then waits until everyone inside has left.
    void CloseAndDrain();

    // Holds a place inside for a scope.
    class Pass {
    public:
        explicit Pass(WriteGate& gate) : gate_(gate), inside_(gate.Enter()) {}
        ~Pass() {
            if (inside_) gate_.Leave();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        explicit operator bool() const { return inside_; }

    private:
        WriteGate& gate_;
        bool inside_;
    };

private:
    static constexpr int64_t kClosed = int64_t{1} << 40;

    std::atomic<int64_t> state_{0};  // kClosed once closed, plus the number inside
    std::mutex lock_;                // only for the wait in CloseAndDrain
    std::condition_variable drained_;
};

}  // namespace platform::download
