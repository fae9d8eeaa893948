#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>

#include <QList>

#include "Models/ActivityRecord.h"

namespace Lumio {

// A list of records that copies none: the rows of a list kept elsewhere (the
// model's records), read where they stand, or a list of its own. The model's
// derived lists are rows of its records; they are made again whenever records
// are added, removed or re-ordered, so a row always names the record it was
// made for, and a change to that record shows in every list at once.
class RecordList
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ActivityRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const ActivityRecord *;
        using reference = const ActivityRecord &;

        const_iterator() = default;
        const_iterator(const RecordList *list, qsizetype index) : m_list(list), m_index(index) {}
        reference operator*() const { return m_list->at(m_index); }
        pointer operator->() const { return &m_list->at(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_index == b.m_index; }

    private:
        const RecordList *m_list = nullptr;
        qsizetype m_index = 0;
    };

    RecordList() = default;
    // A list of its own.
    RecordList(QList<ActivityRecord> records) : m_own(std::move(records)) {}
    RecordList(std::initializer_list<ActivityRecord> records) : m_own(records) {}
    // The rows of source, which must outlive the list and keep its order.
    RecordList(const QList<ActivityRecord> &source, QList<qsizetype> rows) : m_source(&source), m_rows(std::move(rows)) {}

    qsizetype size() const { return m_source ? m_rows.size() : m_own.size(); }
    bool isEmpty() const { return size() == 0; }
    const ActivityRecord &at(qsizetype i) const
    {
        if (!m_source)
            return m_own.at(i);
        Q_ASSERT(m_rows.at(i) < m_source->size());
        return m_source->at(m_rows.at(i));
    }
    const ActivityRecord &operator[](qsizetype i) const { return at(i); }
    const ActivityRecord &constFirst() const { return at(0); }
    const ActivityRecord &constLast() const { return at(size() - 1); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    // The records that pass, in this list's order and kind.
    RecordList where(const std::function<bool(const ActivityRecord &)> &keep) const
    {
        QList<qsizetype> places;
        for (qsizetype place = 0; place < size(); ++place) {
            if (keep(at(place)))
                places.append(place);
        }
        return part(places);
    }
    // The records at these places of this list, in the given order.
    RecordList part(const QList<qsizetype> &places) const
    {
        if (!m_source) {
            QList<ActivityRecord> kept;
            kept.reserve(places.size());
            for (const qsizetype place : places)
                kept.append(m_own.at(place));
            return RecordList(std::move(kept));
        }
        QList<qsizetype> rows;
        rows.reserve(places.size());
        for (const qsizetype place : places)
            rows.append(m_rows.at(place));
        return RecordList(*m_source, std::move(rows));
    }

private:
    QList<ActivityRecord> m_own;
    const QList<ActivityRecord> *m_source = nullptr;
    QList<qsizetype> m_rows;
};

} // namespace Lumio
