/*
 * Opens and closes a database attachment and owns the one transaction its queries share. Queries
 * register themselves here, so that close() can end them before the transaction and the attachment
 * they depend on. Another thread may call cancelOperation() meanwhile, which is why the attachment
 * pointer changes hands only under its mutex.
 */
#include "data/SqlConnection.h"

#include "data/DatabaseError.h"
#include "data/FbAttachment.h"
#include "data/FbTransaction.h"
#include "data/SqlQuery.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

SqlConnection::SqlConnection(const QStringList& params) : params_(params) {}

SqlConnection::~SqlConnection()
{
    close();
    // Queries may outlive the connection; without this their destructors would call remove() on a
    // destroyed object.
    for (SqlQuery* q : queries_)
        q->connection_ = nullptr;
}

void SqlConnection::open()
{
    if (connected())
        return;
    // The handler runs before the parameters are read, so it can still change them.
    if (beforeConnect)
        beforeConnect();
    bool dialectOk = false;
    int dialect = params_.value(QStringLiteral("SQLDialect")).value_or(QString()).toInt(&dialectOk);
    // The attach runs outside the lock, so a cancel does not wait for it. A missing or non-numeric
    // SQLDialect gives 3, while "1" gives 1.
    auto attachment = std::make_unique<fb::Attachment>(params_.value(QStringLiteral("DataBase")).value_or(QString()),
                                                       params_.value(QStringLiteral("User_Name")).value_or(QString()),
                                                       params_.value(QStringLiteral("Password")).value_or(QString()),
                                                       dialectOk ? dialect : 3);
    {
        std::lock_guard lock(attachmentMutex_);
        attachment_ = std::move(attachment);
    }
    if (afterConnect)
        afterConnect();
}

namespace {

// Cuts the connection's calls at a deadline, from a thread of its own,
// unless it is destroyed first.
class CorteNoPrazo {
public:
    CorteNoPrazo(SqlConnection& conexao, int ms)
        : vigia_([this, &conexao, ms] {
              std::unique_lock lock(mutex_);
              // wait_for returns false only when the time ran out with pronto_ still unset, so a
              // close that finishes in time cuts nothing.
              if (!fim_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return pronto_; }))
                  conexao.cancelOperation(true);
          })
    {
    }
    ~CorteNoPrazo()
    {
        {
            std::lock_guard lock(mutex_);
            pronto_ = true;
        }
        fim_.notify_one();
        // Joining here ensures that the thread no longer uses the connection once this object is
        // gone.
        vigia_.join();
    }
    CorteNoPrazo(const CorteNoPrazo&) = delete;
    CorteNoPrazo& operator=(const CorteNoPrazo&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable fim_;
    bool pronto_ = false;
    std::thread vigia_; // last: it starts once the rest is made
};

} // namespace

void SqlConnection::close()
{
    if (attachment_) {
        // While the attachment stays in place, a cut from the deadline's
        // thread reaches it; the calls that wait on the server then fail at
        // once. A ping tells that the server still answers before the detach,
        // which no cut can reach.
        CorteNoPrazo corte(*this, prazoFechamentoMs);
        try {
            for (SqlQuery* q : queries_)
                q->close();
            transaction_.reset();
            attachment_->ping();
        } catch (...) {
        }
    }
    // This finishes what an exception above may have skipped; closing a query twice does no harm.
    // The deadline's thread has already ended.
    for (SqlQuery* q : queries_)
        q->close();
    transaction_.reset();
    std::unique_ptr<fb::Attachment> closing;
    {
        std::lock_guard lock(attachmentMutex_);
        // The pointer is taken out under the lock but destroyed after it, so a cancel from another
        // thread finds null instead of waiting for the detach.
        closing = std::move(attachment_);
    }
    closing.reset();
}

void SqlConnection::cancelOperation(bool abort)
{
    {
        std::lock_guard lock(attachmentMutex_);
        if (attachment_)
            attachment_->cancel(abort);
    }
    // The lock on the attachment is released before this one is taken. Connections must not
    // accompany each other in a circle, since the recursion would lock the same mutex again.
    std::lock_guard lock(companheirasMutex_);
    for (SqlConnection* c : companheiras_)
        c->cancelOperation(abort);
}

void SqlConnection::acompanhar(SqlConnection* outra)
{
    std::lock_guard lock(companheirasMutex_);
    companheiras_.push_back(outra);
}

void SqlConnection::largar(SqlConnection* outra)
{
    std::lock_guard lock(companheirasMutex_);
    companheiras_.erase(std::remove(companheiras_.begin(), companheiras_.end(), outra), companheiras_.end());
}

fb::Attachment& SqlConnection::attachment()
{
    if (!attachment_)
        throw fb::DatabaseError("The database connection is not open");
    return *attachment_;
}

fb::Transaction& SqlConnection::transaction()
{
    // The transaction starts at first use and lasts until close(); on a closed connection
    // attachment() throws first.
    if (!transaction_)
        transaction_ = std::make_unique<fb::Transaction>(attachment());
    return *transaction_;
}

void SqlConnection::add(SqlQuery* query)
{
    queries_.push_back(query);
}

void SqlConnection::remove(SqlQuery* query)
{
    queries_.erase(std::remove(queries_.begin(), queries_.end(), query), queries_.end());
}
