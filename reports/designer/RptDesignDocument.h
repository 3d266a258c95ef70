#pragma once

#include "reports/engine/RptComponent.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QUndoStack;

// The report being designed: an element tree of its own, made from the template text, so that the
// report under design is not touched until the designer closes with OK. Every change goes through
// Change() (or Begin()/Commit() around a mouse drag) and becomes one step of the undo stack, which
// keeps the texts before and after it; elements are found again by name after an undo.
class RptDesignDocument : public QObject {
    Q_OBJECT

public:
    // Raises EKvnError (the loader's message) when the text is not a template.
    explicit RptDesignDocument(const QString& text, QObject* parent = nullptr);
    ~RptDesignDocument() override;

    RptComponent& Root() const { return *m_root; }
    QString Text() const;
    // The text the designer was opened with.
    const QString& OriginalText() const { return m_original; }
    bool Modified() const { return Text() != m_original; }
    QUndoStack& UndoStack() const { return *m_undo; }

    // One undoable change: the work mutates the tree; nothing is recorded when the text stays the
    // same. An EKvnError from the work puts the tree back as it was and is raised again.
    void Change(const QString& description, const std::function<void()>& work);
    // For a change made of many small steps (a drag): the text before is kept until Commit().
    void Begin();
    void Commit(const QString& description);
    bool InChange() const { return !m_before.isNull(); }
    // Replaces the whole tree (a template file opened, a new report) as one undoable step.
    void Replace(const QString& description, const QString& text);

    // Elements by name (without regard to case); nullptr when there is none.
    RptComponent* Find(const QString& name) const;
    QStringList Pages() const;
    // A name not used yet: the prefix and the lowest free number.
    QString UniqueName(const QString& prefix) const;
    // A new element of the kind with the designer's defaults (a name, for texts the font of the
    // format: Arial 10 pt), added at the end of the parent.
    RptComponent* Add(RptComponent& parent, const QString& element, const QString& kind = {});
    // Removes an element (with what lies inside it).
    void Remove(RptComponent& component);
    // Moves a child of its parent by delta places (bands reordered).
    void MoveInParent(RptComponent& component, int delta);
    // A copy of an element and what lies inside it.
    static std::unique_ptr<RptComponent> Clone(const RptComponent& component);

    // The report's <script> (made when a text is given and there is none).
    QString Script() const;
    void SetScript(const QString& script);

    void NotifyChanged() { emit Changed(); }

signals:
    // After any change, undo or redo: elements may have been made anew.
    void Changed();

private:
    friend class RptSnapshotCommand;
    void Install(const QString& text);
    void NameUnnamed();

    std::unique_ptr<RptComponent> m_root;
    QString m_original;
    QString m_before;
    QUndoStack* m_undo = nullptr;
};
