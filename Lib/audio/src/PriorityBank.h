#pragma once

// Admission of emitters: a bank decides whether an emitter may start and
// which playing emitter gives way when it is full. The engine has one bank
// that admits every priority above the smallest int and is never full, so it
// only records which emitters play.

#include <climits>
#include <vector>

#include "PellixMutex.h"

namespace pellix {

class EmitterObj;

struct PriorityBankElement {
    EmitterObj* emitter = nullptr;
    int priority = 0;
};

/// Full-bank modes: 0 evicts the oldest, 1 evicts the lowest priority below the new one, 2 refuses.
struct PriorityBank {
    int minimumPriority = INT_MIN + 1;
    int capacity = INT_MAX;
    int fullBankMode = 2;
    std::vector<PriorityBankElement> elements;
};

class PriorityBankManager {
public:
    explicit PriorityBankManager(int bankCount);

    bool _CanAddEmitter(int bank, int priority) const;
    /// Admits the emitter (evicting one when the mode says so); the caller sets its in-bank flag.
    bool AddEmitter(int bank, EmitterObj* emitter);
    bool RemoveEmitter(int bank, EmitterObj* emitter);
    /// Drops the emitters that no longer play.
    void Update();

    PriorityBank* GetBank(int bank);

private:
    int m_bankCount;
    std::vector<PriorityBank> m_banks;
};

} // namespace pellix
