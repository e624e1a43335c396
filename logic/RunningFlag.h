#pragma once

// Marks a long run (an export, an import) as running for its whole life, so a
// second start that the run's own processing of pending messages lets through
// can be refused; the flag falls however the run ends.
class RunningFlag {
public:
    explicit RunningFlag(bool &running) : m_running(running) { m_running = true; }
    ~RunningFlag() { m_running = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    bool &m_running;
};
