// A bounded last-in first-out stack on a doubly linked list: the first node is the top, the last
// the oldest entry, which a push onto a full stack drops (after telling OnItemRemoved).
#pragma once

#include <list>
#include <optional>
#include <stdexcept>

namespace tessery {

template <class T>
class LinkedStack : public std::list<T> {
public:
    explicit LinkedStack(int maxSteps) : maxSteps_(maxSteps) {}
    virtual ~LinkedStack() = default;

    int MaxSteps() const { return maxSteps_; }
    void SetMaxSteps(int value) { maxSteps_ = value; }

    void Push(T item) {
        if (static_cast<int>(this->size()) >= maxSteps_ && !this->empty()) {
            OnItemRemoved(this->back());
            this->pop_back();
        }
        this->push_front(std::move(item));
    }
    T Pop() {
        T item = Peek();
        this->pop_front();
        return item;
    }
    T Peek() const {
        if (this->empty()) throw std::logic_error("stack is empty");
        return this->front();
    }
    bool TryPop(T& item) {
        if (this->empty()) {
            item = T{};
            return false;
        }
        item = Pop();
        return true;
    }
    bool TryPeek(T& item) const {
        if (this->empty()) {
            item = T{};
            return false;
        }
        item = Peek();
        return true;
    }

    virtual void OnItemRemoved(T removedItem) = 0;
    virtual void Destroy() = 0;

private:
    int maxSteps_;
};

}  // namespace tessery
