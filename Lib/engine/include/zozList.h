#pragma once

// The engine's doubly linked list. Links come from the allocation hook;
// new elements go to the end; iteration runs from the first element.

#include "zozAllocator.h"
#include "zozTypes.h"

namespace zoz {
namespace core {

template <class T>
class list {
private:
    struct SKListNode {
        explicit SKListNode(const T& e) : Next(nullptr), Prev(nullptr), Element(e) {}

        SKListNode* Next;
        SKListNode* Prev;
        T Element;
    };

public:
    class ConstIterator;

    class Iterator {
    public:
        Iterator() : Current(nullptr) {}

        Iterator& operator++() { Current = Current->Next; return *this; }
        Iterator& operator--() { Current = Current->Prev; return *this; }
        Iterator operator++(s32) { Iterator tmp = *this; Current = Current->Next; return tmp; }
        Iterator operator--(s32) { Iterator tmp = *this; Current = Current->Prev; return tmp; }

        bool operator==(const Iterator& other) const { return Current == other.Current; }
        bool operator!=(const Iterator& other) const { return Current != other.Current; }
        bool operator==(const ConstIterator& other) const { return Current == other.Current; }
        bool operator!=(const ConstIterator& other) const { return Current != other.Current; }

        T& operator*() { return Current->Element; }
        T* operator->() { return &Current->Element; }

    private:
        explicit Iterator(SKListNode* begin) : Current(begin) {}

        SKListNode* Current;

        friend class list<T>;
        friend class ConstIterator;
    };

    class ConstIterator {
    public:
        ConstIterator() : Current(nullptr) {}
        ConstIterator(const Iterator& iter) : Current(iter.Current) {}

        ConstIterator& operator++() { Current = Current->Next; return *this; }
        ConstIterator& operator--() { Current = Current->Prev; return *this; }
        ConstIterator operator++(s32) { ConstIterator tmp = *this; Current = Current->Next; return tmp; }
        ConstIterator operator--(s32) { ConstIterator tmp = *this; Current = Current->Prev; return tmp; }

        bool operator==(const ConstIterator& other) const { return Current == other.Current; }
        bool operator!=(const ConstIterator& other) const { return Current != other.Current; }
        bool operator==(const Iterator& other) const { return Current == other.Current; }
        bool operator!=(const Iterator& other) const { return Current != other.Current; }

        const T& operator*() const { return Current->Element; }
        const T* operator->() const { return &Current->Element; }

    private:
        explicit ConstIterator(SKListNode* begin) : Current(begin) {}

        SKListNode* Current;

        friend class list<T>;
        friend class Iterator;
    };

    list() : First(nullptr), Last(nullptr), Size(0) {}

    list(const list<T>& other) : First(nullptr), Last(nullptr), Size(0) { *this = other; }

    ~list() { clear(); }

    list<T>& operator=(const list<T>& other)
    {
        if (&other == this)
            return *this;
        clear();
        for (SKListNode* node = other.First; node; node = node->Next)
            push_back(node->Element);
        return *this;
    }

    u32 size() const { return Size; }
    u32 getSize() const { return Size; }
    bool empty() const { return First == nullptr; }

    /// Removes and frees every element.
    void clear()
    {
        while (First) {
            SKListNode* next = First->Next;
            freeNode(First);
            First = next;
        }
        Last = nullptr;
        Size = 0;
    }

    /// Appends a copy of element at the end.
    void push_back(const T& element)
    {
        SKListNode* node = makeNode(element);
        if (!node)
            return;
        ++Size;
        if (!First)
            First = node;
        node->Prev = Last;
        if (Last)
            Last->Next = node;
        Last = node;
    }

    /// Inserts a copy of element at the front.
    void push_front(const T& element)
    {
        SKListNode* node = makeNode(element);
        if (!node)
            return;
        ++Size;
        if (!First) {
            Last = node;
            First = node;
        } else {
            node->Next = First;
            First->Prev = node;
            First = node;
        }
    }

    Iterator begin() { return Iterator(First); }
    ConstIterator begin() const { return ConstIterator(First); }
    Iterator end() { return Iterator(nullptr); }
    ConstIterator end() const { return ConstIterator(nullptr); }
    /// The last element's iterator (end() when empty).
    Iterator getLast() { return Iterator(Last); }
    ConstIterator getLast() const { return ConstIterator(Last); }

    /// Inserts element after it.
    void insert_after(const Iterator& it, const T& element)
    {
        SKListNode* node = makeNode(element);
        if (!node)
            return;
        node->Next = it.Current->Next;
        if (it.Current->Next)
            it.Current->Next->Prev = node;
        node->Prev = it.Current;
        it.Current->Next = node;
        ++Size;
        if (it.Current == Last)
            Last = node;
    }

    /// Inserts element before it.
    void insert_before(const Iterator& it, const T& element)
    {
        SKListNode* node = makeNode(element);
        if (!node)
            return;
        node->Prev = it.Current->Prev;
        if (it.Current->Prev)
            it.Current->Prev->Next = node;
        node->Next = it.Current;
        it.Current->Prev = node;
        ++Size;
        if (it.Current == First)
            First = node;
    }

    /// Unlinks and frees the element at it; returns the one after it.
    Iterator erase(Iterator& it)
    {
        Iterator returnIterator(it);
        ++returnIterator;
        if (it.Current == First)
            First = it.Current->Next;
        else
            it.Current->Prev->Next = it.Current->Next;
        if (it.Current == Last)
            Last = it.Current->Prev;
        else
            it.Current->Next->Prev = it.Current->Prev;
        freeNode(it.Current);
        it.Current = nullptr;
        --Size;
        return returnIterator;
    }

private:
    SKListNode* makeNode(const T& element)
    {
        return new (EMH_DEFAULT) SKListNode(element);
    }

    static void freeNode(SKListNode* node) { delete node; }

    SKListNode* First;
    SKListNode* Last;
    u32 Size;
};

} // namespace core
} // namespace zoz
