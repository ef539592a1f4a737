/*
 * Keeps one pointer per derived class, set on construction and cleared on destruction; GetInstance
 * creates nothing and returns null outside that span.
 */
#pragma once

#include <cassert>

/// The base of a class with one instance, registered by its constructor.
template <class T>
class Singleton {
public:
    static T* GetInstance() { return s_instance; }

protected:
    Singleton()
    {
        assert(s_instance == nullptr && "the singleton object repeat construct");
        // T's own members are not constructed yet, so the pointer is only stored here.
        s_instance = static_cast<T*>(this);
    }
    ~Singleton()
    {
        assert(s_instance != nullptr && "the singleton object repeat destruct");
        s_instance = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T* s_instance;
};

template <class T>
T* Singleton<T>::s_instance = nullptr;
