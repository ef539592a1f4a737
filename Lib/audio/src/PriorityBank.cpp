/*
 * Keeps a list of admitted emitters per bank, oldest first, and picks who leaves a full one.
 * AddEmitter tests admission, evicts and stops a victim if needed, then appends the newcomer.
 * Update later clears out entries whose emitters have stopped.
 */
#include "PriorityBank.h"

#include "EmitterObj.h"

namespace pellix {

PriorityBankManager::PriorityBankManager(int bankCount) : m_bankCount(bankCount), m_banks(size_t(bankCount)) {}

PriorityBank* PriorityBankManager::GetBank(int bank)
{
    if (bank < 0 || bank >= m_bankCount)
        return nullptr;
    return &m_banks[size_t(bank)];
}

bool PriorityBankManager::_CanAddEmitter(int bank, int priority) const
{
    if (bank < 0 || bank >= m_bankCount)
        return false;
    const PriorityBank& b = m_banks[size_t(bank)];
    if (priority < b.minimumPriority)
        return false;
    if (int(b.elements.size()) < b.capacity)
        return true;
    if (b.fullBankMode == 0)
        return true;
    if (b.fullBankMode == 1) {
        for (const PriorityBankElement& e : b.elements) {
            if (e.priority < priority)
                return true;
        }
    }
    return false;
}

bool PriorityBankManager::AddEmitter(int bank, EmitterObj* emitter)
{
    if (!emitter || bank < 0 || bank >= m_bankCount || emitter->m_inBank ||
        !_CanAddEmitter(bank, emitter->GetPriority()))
        return false;
    PriorityBank& b = m_banks[size_t(bank)];
    // A full mode 2 bank was already refused by _CanAddEmitter.
    if (int(b.elements.size()) >= b.capacity && b.fullBankMode != 2) {
        // The list size stands for "no victim found".
        size_t victim = b.elements.size();
        if (b.fullBankMode == 0 && !b.elements.empty()) {
            victim = 0;
        } else if (b.fullBankMode == 1) {
            for (size_t i = 0; i < b.elements.size(); ++i) {
                // Both comparisons are strict, so the oldest of equal lowest entries goes: with
                // priorities 5, 3, 3 and a newcomer of 4, index 1 is evicted.
                if (b.elements[i].priority < emitter->GetPriority() &&
                    (victim == b.elements.size() || b.elements[i].priority < b.elements[victim].priority))
                    victim = i;
            }
        }
        // Reached in mode 0 with capacity 0: admission passes, yet there is nobody to evict.
        if (victim == b.elements.size())
            return false;
        EmitterObj* evicted = b.elements[victim].emitter;
        b.elements.erase(b.elements.begin() + long(victim));
        if (evicted) {
            // The entry is erased and the flag cleared first, so the bank no longer holds the
            // emitter while Stop runs.
            evicted->m_inBank = false;
            evicted->Stop(0.0f);
        }
    }
    // The priority is a snapshot: later changes on the emitter do not affect eviction.
    b.elements.push_back({emitter, emitter->GetPriority()});
    return true;
}

bool PriorityBankManager::RemoveEmitter(int bank, EmitterObj* emitter)
{
    if (bank < 0 || bank >= m_bankCount || !emitter)
        return false;
    PriorityBank& b = m_banks[size_t(bank)];
    for (auto it = b.elements.begin(); it != b.elements.end(); ++it) {
        if (it->emitter == emitter) {
            b.elements.erase(it);
            return true;
        }
    }
    return false;
}

void PriorityBankManager::Update()
{
    for (PriorityBank& b : m_banks) {
        for (auto it = b.elements.begin(); it != b.elements.end();) {
            if (!it->emitter || !it->emitter->IsPlaying()) {
                if (it->emitter)
                    it->emitter->m_inBank = false;
                // erase returns the next entry, so only the other branch advances.
                it = b.elements.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace pellix
