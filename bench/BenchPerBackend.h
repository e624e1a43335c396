#pragma once

// One benchmark database per backend, made on first use (the time it took is
// told on stderr) and kept until clear() before the application ends.

#include <QElapsedTimer>
#include <QString>
#include <iostream>
#include <map>
#include <memory>

template <class Bench>
class BenchPerBackend {
public:
    Bench &get(const QString &backend)
    {
        auto &b = m_made[backend];
        if (!b) {
            QElapsedTimer t;
            t.start();
            b = std::make_unique<Bench>(backend);
            std::cerr << backend.toStdString() << ": data made in " << t.elapsed() / 1000.0 << " s\n";
        }
        return *b;
    }
    void clear() { m_made.clear(); }

private:
    std::map<QString, std::unique_ptr<Bench>> m_made;
};
