#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

// What a lower layer makes by name while the code that makes it lives above it: each kind registers
// its factory under its name at start-up. A name registered with an empty factory is known but makes
// nothing, as a kind whose code this build lacks.
template<typename Product>
class FactoryRegistry
{
public:
    using Factory = std::function<std::unique_ptr<Product>()>;

    // Replaces whatever that name had.
    void add(const QString& name, Factory factory) { m_factories.insert(name, std::move(factory)); }
    void remove(const QString& name) { m_factories.remove(name); }
    bool contains(const QString& name) const { return m_factories.contains(name); }
    // Empty when the name has none.
    Factory factory(const QString& name) const { return m_factories.value(name); }
    // Nothing when the name has no factory or an empty one.
    std::unique_ptr<Product> make(const QString& name) const
    {
        const auto found = m_factories.constFind(name);
        if (found == m_factories.constEnd() || !*found)
            return nullptr;
        return (*found)();
    }

private:
    QHash<QString, Factory> m_factories;
};
