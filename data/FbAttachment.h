#pragma once

#include <QHash>
#include <QString>

#include <mutex>
#include <optional>
#include <utility>

namespace Firebird {
class IAttachment;
}

namespace fb {

class Transaction;

// An attached database; detached when destroyed. A plain file path attaches
// through the embedded engine, host:path through a server. No role is sent;
// the connection's character set is UTF8.
class Attachment {
public:
    static constexpr int kConnectTimeoutSeconds = 30;
    static constexpr const char* kCharset = "UTF8";
    Attachment(const QString& database, const QString& user, const QString& password, int dialect);
    ~Attachment();
    Attachment(Attachment&& other) noexcept;
    Attachment& operator=(Attachment&& other) noexcept;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    Firebird::IAttachment* handle() const { return handle_; }
    // Asks the engine to stop the statement running on this attachment;
    // with abort, the client side of the connection is closed at once (a
    // server that does not answer at all). Callable from another thread;
    // never throws.
    void cancel(bool abort) noexcept;
    // A round trip to the server (nothing for a local file); throws the
    // client's error when the connection is gone.
    void ping();
    int dialect() const { return dialect_; }

    // The character set a table's (or view's) column declares, by the
    // system tables, looked up once per attachment; none when no such
    // column exists. tr is the transaction the lookup runs in.
    std::optional<unsigned> conjuntoDaColuna(Transaction& tr, const QString& relacao, const QString& campo);

private:
    void reset() noexcept;
    Firebird::IAttachment* handle_ = nullptr;
    int dialect_ = 3;
    std::mutex conjuntosMutex_;
    QHash<std::pair<QString, QString>, std::optional<unsigned>> conjuntos_;
};

} // namespace fb
