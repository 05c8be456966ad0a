/*
 * Exercises a preference store through its public interface: values are set in memory, flushed to
 * an SQLite file, and read back through a second store opened on the same path. Small builders
 * make typed entries, and Describe turns them into text lines, so whole stores compare as lists of
 * strings. Where the store's own interface cannot produce a state, such as a foreign row or a held
 * write lock, the tests open the file with SQLite directly or rewrite its bytes. Many tests close
 * the first store by ending its block before reopening, since only flushed data may cross that
 * line. The last two tests need no file and check only how a value is printed.
 */
#include "platform/runtime/LogCapture.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "support/TempDir.h"

using Kind = PreferenceStore::PrefKind;
using Entry = PreferenceStore::PrefEntry;

// The entry is filled by position: key, kind, then one slot for each kind of value. Slots that the
// kind does not use stay zero or empty.
static Entry IntEntry(std::string key, int32_t v) { return {std::move(key), Kind::Int, v, 0.0f, {}}; }
static Entry FloatEntry(std::string key, float v) { return {std::move(key), Kind::Float, 0, v, {}}; }
static Entry StringEntry(std::string key, std::string v) {
  return {std::move(key), Kind::String, 0, 0.0f, std::move(v)};
}

// Floats are shown by their bits, so that -0 against 0 or one NaN against another shows up.
static std::string Describe(const Entry& e) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point here
  // when a kind is added.
  switch (e.kind) {
    case Kind::Int:
      return e.key + "=I:" + std::to_string(e.i);
    case Kind::Float: {
      // Eight hex digits and the terminator need 9 bytes, so 16 is ample. 1.5f comes out as
      // 3fc00000, the form the expected lists below use.
      char bits[16];
      std::snprintf(bits, sizeof bits, "%08x", std::bit_cast<uint32_t>(e.f));
      return e.key + "=F#" + bits;
    }
    case Kind::String:
      return e.key + "=S:" + e.s;
  }
  // Reached only when the kind holds a value outside the enumerators handled above.
  return e.key + "=?";
}

// Keeps the order of its input, so comparing two results also checks the order in which the store
// lists its entries.
static std::vector<std::string> Describe(const std::vector<Entry>& entries) {
  std::vector<std::string> out;
  for (const Entry& e : entries) out.push_back(Describe(e));
  return out;
}

// Picks the setter from the entry's kind, which lets table-driven tests write mixed kinds in one
// loop. The write stays pending until the caller flushes.
static void Set(PreferenceStore& store, const Entry& e) {
  switch (e.kind) {
    case Kind::Int:
      store.SetInt(e.key, e.i);
      break;
    case Kind::Float:
      store.SetFloat(e.key, e.f);
      break;
    case Kind::String:
      store.SetString(e.key, e.s);
      break;
  }
}

// Binary mode keeps every byte as it is on disk, which the untouched-file check depends on. A file
// that cannot be opened reads as an empty string.
static std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces any earlier content. The stream closes when the function returns, so a store opened
// next sees all the bytes. The parent directory must exist already, as a file stream does not
// create one.
static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Directory iteration has no specified order, so the names are sorted to make the result
// comparable with a fixed list.
static std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir)) names.push_back(item.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// GoogleTest builds a new fixture for each test, so each one gets its own directory object. Stores
// held in a test's local variables are destroyed before that member is.
class PreferenceStoreTest : public ::testing::Test {
protected:
  std::filesystem::path Db() const { return dir_ / "prefs.db"; }
  // Opens the file afresh and so shows only what reached the disk. A store still open on the same
  // file is left alone, along with its pending writes.
  std::unique_ptr<PreferenceStore> Reopen() const { return PreferenceStore::Open(Db()); }

  TempDir dir_{"prefs"};
};

TEST_F(PreferenceStoreTest, EveryKindOfValueSurvivesFlushAndReopenExactly) {
  // The values sit at the edges of their types or are easy to lose in a database. SQLite, for one,
  // turns a bound NaN into NULL, which would drop the payload bits of 0xffc12345. Keys get the
  // same treatment: quotes, SQL text, non-ASCII bytes and the empty key.
  std::vector<Entry> cases = {
      IntEntry("int.zero", 0),
      IntEntry("int.negative", -7),
      IntEntry("int.min", std::numeric_limits<int32_t>::min()),
      IntEntry("int.max", std::numeric_limits<int32_t>::max()),
      FloatEntry("float.tenth", 0.1f),
      FloatEntry("float.third", 1.0f / 3.0f),
      FloatEntry("float.negative.zero", -0.0f),
      FloatEntry("float.integral", -3.0f),
      FloatEntry("float.denormal", std::numeric_limits<float>::denorm_min()),
      FloatEntry("float.max", std::numeric_limits<float>::max()),
      FloatEntry("float.lowest", std::numeric_limits<float>::lowest()),
      FloatEntry("float.infinity", std::numeric_limits<float>::infinity()),
      FloatEntry("float.minus.infinity", -std::numeric_limits<float>::infinity()),
      FloatEntry("float.nan.payload", std::bit_cast<float>(0xffc12345u)),
      StringEntry("string.empty", ""),
      StringEntry("string.utf8", "h\xc3\xa9llo w\xc3\xb6rld \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xb2"),
      StringEntry("string.nul", std::string("a\0b", 3)),
      StringEntry("string.sql", "it's \"quoted\"; DROP TABLE prefs;--"),
      StringEntry("string.long", std::string(100000, 'z')),
      IntEntry("a'); DROP TABLE prefs;--", 1),
      StringEntry("\"double\" 'single' ; -- /*", "x"),
      FloatEntry("\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", 2.5f),
      IntEntry("", 99),
  };
  {
    auto store = PreferenceStore::Open(Db());
    for (const Entry& e : cases) Set(*store, e);
    ASSERT_TRUE(store->Flush());
  }
  // Entries come back ordered by key, so the expected list is put in the same order. The empty key
  // goes first.
  std::sort(cases.begin(), cases.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });

  auto store = Reopen();
  EXPECT_EQ(Describe(store->Entries()), Describe(cases));
  for (const Entry& e : cases) {
    switch (e.kind) {
      case Kind::Int:
        // The fallbacks 12345 and "unset" match no stored value, so a key that went missing cannot
        // pass by returning its default.
        EXPECT_EQ(store->GetInt(e.key, 12345), e.i) << e.key;
        break;
      case Kind::Float:
        // Bits are compared because a NaN is unequal even to itself, while -0 equals 0 and would
        // hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat(e.key, 12345.0f)), std::bit_cast<uint32_t>(e.f)) << e.key;
        break;
      case Kind::String:
        EXPECT_EQ(store->GetString(e.key, "unset"), e.s) << e.key;
        break;
    }
  }
}

TEST_F(PreferenceStoreTest, AbsentKeysGiveTheDefaultsPassed) {
  auto store = PreferenceStore::Open(Db());
  // Neighbours of the absent keys, so a lookup that matches prefixes would find something.
  store->SetInt("volume", 3);
  store->SetFloat("volumeMusic", 0.75f);
  store->SetString("name", "Ada");

  // Each getter is tried with a default passed and with none, where the results must be 0, 0.0f
  // and the empty string. "vol" is shorter than a stored key and "volumeX" longer, so a partial
  // match in either direction would show.
  EXPECT_FALSE(store->HasKey("vol"));
  EXPECT_EQ(store->GetInt("vol", 17), 17);
  EXPECT_EQ(store->GetInt("volumeX"), 0);
  EXPECT_EQ(store->GetFloat("volumeMus", 2.5f), 2.5f);
  EXPECT_EQ(store->GetFloat("volumeMusic2"), 0.0f);
  EXPECT_EQ(store->GetString("nam", "fallback"), "fallback");
  EXPECT_EQ(store->GetString("names"), "");
}

// The one look-up the game's number readers use: the kind and the value of what is there now.
TEST_F(PreferenceStoreTest, PeekGivesTheKindAndValueThere) {
  auto store = PreferenceStore::Open(Db());
  store->SetInt("level", 7);
  store->SetFloat("rate", 2.5f);
  store->SetString("money", "1.5e3");
  // The same key is written under two kinds with no flush between, so Peek has to report the later
  // kind and not a leftover number.
  store->SetInt("changed", 1);
  store->SetString("changed", "now text");
  store->SetInt("gone", 3);
  store->DeleteKey("gone");
  // A kind of nullopt means that the key must be absent. The value fields that do not belong to
  // the expected kind are not compared.
  struct Case {
    const char* key;
    std::optional<Kind> kind;
    int32_t i;
    float f;
    std::string_view s;
  };
  const Case cases[] = {
      {"level", Kind::Int, 7, 0.0f, ""},        {"rate", Kind::Float, 0, 2.5f, ""},
      {"money", Kind::String, 0, 0.0f, "1.5e3"}, {"changed", Kind::String, 0, 0.0f, "now text"},
      {"gone", std::nullopt, 0, 0.0f, ""},      {"never", std::nullopt, 0, 0.0f, ""},
  };
  for (const Case& c : cases) {
    const auto v = store->Peek(c.key);
    // This has to be fatal to the test: past it, a present value implies an expected kind, which
    // makes the dereference of c.kind below valid.
    ASSERT_EQ(v.has_value(), c.kind.has_value()) << c.key;
    if (!v) continue;
    EXPECT_EQ(v->kind, *c.kind) << c.key;
    switch (v->kind) {
      case Kind::Int: EXPECT_EQ(v->i, c.i) << c.key; break;
      case Kind::Float: EXPECT_EQ(v->f, c.f) << c.key; break;
      case Kind::String: EXPECT_EQ(v->s, c.s) << c.key; break;
    }
  }
}

// What a read of `key` finds, through the key or through a slot of it, in one comparable line.
template <typename Key>
static std::string Found(const PreferenceStore& store, const Key& key) {
  // Key is either a string or a Slot. The same two calls are made for both, so any difference
  // between two results comes from the lookup itself.
  const auto v = store.Peek(key);
  const std::string why(store.UnreadableEntry(key));
  // An absent key carries the store's explanation in the brackets, which tells an unreadable row
  // from a key that was never there. The latter gives "absent()".
  if (!v) return "absent(" + why + ")";
  switch (v->kind) {
    case Kind::Int: return "I:" + std::to_string(v->i);
    case Kind::Float: return "F:" + std::to_string(v->f);
    case Kind::String: return "S:" + std::string(v->s);
  }
  return "?";
}

// A slot remembers where its key's entry was; whatever happens to the store in between, a read
// through it must find exactly what a read by the key finds.
TEST_F(PreferenceStoreTest, ASlotReadsWhatItsKeyHoldsAfterEveryChange) {
  {
    auto store = PreferenceStore::Open(Db());
    store->SetInt("level", 1);
    ASSERT_TRUE(store->Flush());
  }
  // A row with kind 9 cannot be written through the store's setters, so it goes in through a plain
  // SQLite connection, closed again before the store opens.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs(key, kind, ival) VALUES('future', 9, 1)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;  // the row of an unknown kind is reported at every open
  std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(Db());
  // Declared before the store that lives in it, so that store is destroyed first.
  const TempDir otherDir{"prefs-other"};
  std::unique_ptr<PreferenceStore> other;
  // The steps capture this pointer by reference, so each one acts on whichever store the steps
  // before it selected.
  PreferenceStore* now = store.get();
  // These cover a key rewritten often, one with an unreadable row, one that no step writes, and
  // one added and deleted along the way.
  const std::vector<std::string> keys = {"level", "future", "never", "flag"};
  std::vector<PreferenceStore::Slot> slots;
  // The slots are made once and used through all the steps. Making them anew for each step would
  // leave nothing remembered to go stale.
  for (const std::string& key : keys) slots.emplace_back(key);

  // The steps build on each other and their order matters: "the key back" needs the deletion
  // before it, and "the first store again" needs a second store to return from.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"as opened", [] {}},
      {"a new value", [&] { now->SetInt("level", 2); }},
      {"another kind", [&] { now->SetString("level", "3"); }},
      {"a text rewritten", [&] { now->SetString("level", "4"); }},
      {"a key added", [&] { now->SetInt("flag", 1); }},
      {"a thousand keys added", [&] { for (int i = 0; i < 1000; ++i) now->SetInt("k" + std::to_string(i), i); }},
      {"a value after the table grew", [&] { now->SetFloat("level", 0.5f); }},
      {"an unreadable row written", [&] { now->SetInt("future", 7); }},
      {"a key deleted", [&] { now->DeleteKey("level"); }},
      {"the key back", [&] { now->SetInt("level", 5); }},
      {"another key deleted", [&] { now->DeleteKey("flag"); }},
      {"everything deleted", [&] { now->DeleteAll(); }},
      {"written after deleting all", [&] { now->SetInt("flag", 0); }},
      {"another store", [&] {
         other = PreferenceStore::Open(otherDir / "prefs.db");
         other->SetInt("level", 9);
         now = other.get();
       }},
      {"the first store again", [&] { now = store.get(); }},
      {"the first store reopened", [&] {
         // No step flushes, so dropping the store discards all the changes, including the deletion
         // of everything. The reopened store again holds level=1 and the row of kind 9, which the
         // last check of the test relies on.
         store.reset();
         store = PreferenceStore::Open(Db());
         // The old object is gone, so the pointer must be set again before anything is read
         // through it.
         now = store.get();
       }},
  };
  for (const auto& [what, step] : steps) {
    // The read through the slot is compared with a read by the key at the same moment, so no table
    // of expected values has to be kept in step with the list above.
    step();
    for (size_t k = 0; k < keys.size(); ++k)
      EXPECT_EQ(Found(*now, slots[k]), Found(*now, keys[k])) << keys[k] << " after " << what;
  }
  // The file's unreadable row is seen through a slot as through the key.
  EXPECT_NE(Found(*store, slots[1]), "absent()");
}

TEST_F(PreferenceStoreTest, ReadingAKeyAsAnotherKindGivesTheDefault) {
  const std::vector<Entry> cases = {IntEntry("k", 5), FloatEntry("k", 0.25f), StringEntry("k", "text")};
  for (const Entry& e : cases) {
    SCOPED_TRACE(Describe(e));
    // Each round needs a file without the previous round's entry. Both stores of that round have
    // been destroyed by now, so nothing holds the file open.
    std::filesystem::remove(Db());
    auto store = PreferenceStore::Open(Db());
    Set(*store, e);
    ASSERT_TRUE(store->Flush());
    // Before and after a reopen: the kind itself must be stored, not guessed from the value.
    const auto reopened = Reopen();
    // For the int entry 5, the three getters must give 5, -1.0f and "def". A getter that converted
    // between kinds would give 5.0f or "5" instead.
    for (auto* s : {store.get(), reopened.get()}) {
      EXPECT_TRUE(s->HasKey("k"));
      EXPECT_EQ(s->GetInt("k", -1), e.kind == Kind::Int ? 5 : -1);
      EXPECT_EQ(s->GetFloat("k", -1.0f), e.kind == Kind::Float ? 0.25f : -1.0f);
      EXPECT_EQ(s->GetString("k", "def"), e.kind == Kind::String ? "text" : "def");
    }
  }
}

// Every case starts from a flushed store holding a=I:1, b=S:two and ends, after one flush and
// a reopen, with exactly the entries listed.
struct ChangeCase {
  // The expected entries are written as Describe prints them and listed in key order, because they
  // are compared as a list.
  const char* name;
  std::function<void(PreferenceStore&)> change;
  std::vector<std::string> after;
};

TEST_F(PreferenceStoreTest, ChangesAreWrittenByFlushAsTheyAppearInMemory) {
  const std::vector<ChangeCase> cases = {
      {"another kind replaces the value", [](PreferenceStore& s) { s.SetString("a", "one"); }, {"a=S:one", "b=S:two"}},
      {"int to float", [](PreferenceStore& s) { s.SetFloat("a", 1.5f); }, {"a=F#3fc00000", "b=S:two"}},
      {"string to int", [](PreferenceStore& s) { s.SetInt("b", 2); }, {"a=I:1", "b=I:2"}},
      {"delete", [](PreferenceStore& s) { s.DeleteKey("a"); }, {"b=S:two"}},
      {"delete an absent key", [](PreferenceStore& s) { s.DeleteKey("zzz"); }, {"a=I:1", "b=S:two"}},
      {"delete then set again", [](PreferenceStore& s) { s.DeleteKey("a"); s.SetInt("a", 3); }, {"a=I:3", "b=S:two"}},
      {"set then delete", [](PreferenceStore& s) { s.SetInt("c", 3); s.DeleteKey("c"); }, {"a=I:1", "b=S:two"}},
      {"delete all", [](PreferenceStore& s) { s.DeleteAll(); }, {}},
      {"set then delete all", [](PreferenceStore& s) { s.SetInt("c", 3); s.DeleteAll(); }, {}},
      {"delete all then set", [](PreferenceStore& s) { s.DeleteAll(); s.SetInt("b", 4); }, {"b=I:4"}},
      {"last write wins", [](PreferenceStore& s) { s.SetInt("a", 2); s.SetInt("a", 7); }, {"a=I:7", "b=S:two"}},
      // The pending keys of the last flush are reused for the next ones: a longer key and two
      // keys where one was must all be written as they are.
      {"a longer key than any before",
       [](PreferenceStore& s) { s.SetInt("a key far longer than any written before it", 5); },
       {"a=I:1", "a key far longer than any written before it=I:5", "b=S:two"}},
      {"more keys than the last flush wrote",
       [](PreferenceStore& s) { s.SetInt("c", 3); s.SetInt("d", 4); s.SetInt("e", 5); },
       {"a=I:1", "b=S:two", "c=I:3", "d=I:4", "e=I:5"}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the file gives every case the same start, whatever the case before it left behind.
    std::filesystem::remove(Db());
    {
      auto store = PreferenceStore::Open(Db());
      store->SetInt("a", 1);
      store->SetString("b", "two");
      ASSERT_TRUE(store->Flush());
      // The base entries are already on disk here, so a deletion has to remove stored rows and not
      // merely cancel pending writes.
      c.change(*store);
      EXPECT_EQ(Describe(store->Entries()), c.after) << "in memory";
      ASSERT_TRUE(store->Flush());
    }
    // The store above was closed with its block, so this result comes from the file alone.
    EXPECT_EQ(Describe(Reopen()->Entries()), c.after) << "after reopening";
  }
}

TEST_F(PreferenceStoreTest, DroppingTheStoreWithoutFlushLosesOnlyTheUnflushedWrites) {
  {
    auto store = PreferenceStore::Open(Db());
    store->SetInt("kept", 1);
    store->SetInt("changed", 1);
    store->SetInt("deleted", 1);
    ASSERT_TRUE(store->Flush());
    store->SetInt("changed", 2);
    store->DeleteKey("deleted");
    store->SetString("new", "lost");
    EXPECT_EQ(store->GetInt("changed"), 2);  // reads see pending writes at once
  }
  EXPECT_EQ(Describe(Reopen()->Entries()),
            (std::vector<std::string>{"changed=I:1", "deleted=I:1", "kept=I:1"}));

  {
    auto store = Reopen();
    // Deleting everything is pending like any other change. Without a flush, the next open still
    // finds all three entries.
    store->DeleteAll();
  }
  EXPECT_EQ(Reopen()->Entries().size(), 3u);
}

TEST_F(PreferenceStoreTest, ASecondStoreOnTheFileSeesOnlyFlushedWrites) {
  auto first = PreferenceStore::Open(Db());
  first->SetInt("flushed", 1);
  ASSERT_TRUE(first->Flush());
  first->SetInt("pending", 2);

  // Opened while the first store is alive and has a pending write, which must stay private to that
  // store.
  auto second = PreferenceStore::Open(Db());
  EXPECT_EQ(second->GetInt("flushed"), 1);
  EXPECT_FALSE(second->HasKey("pending"));

  ASSERT_TRUE(first->Flush());
  // A new store does the reading here, so the test makes no claim about whether one already open
  // notices later flushes.
  EXPECT_EQ(PreferenceStore::Open(Db())->GetInt("pending"), 2);
}

TEST_F(PreferenceStoreTest, HasPendingWritesUntilTheNextFlush) {
  auto store = PreferenceStore::Open(Db());
  EXPECT_FALSE(store->HasPendingWrites());
  // The order gives the last two cases their point: DeleteKey finds "a" present, and DeleteAll
  // then runs on a store already emptied and flushed, yet must still count as a pending write.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"SetInt", [&] { store->SetInt("a", 1); }},
      {"SetFloat", [&] { store->SetFloat("a", 1.0f); }},
      {"SetString", [&] { store->SetString("a", "1"); }},
      {"DeleteKey", [&] { store->DeleteKey("a"); }},
      {"DeleteAll", [&] { store->DeleteAll(); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPendingWrites());
  }
}

// A watch counts every change to the keys it names by prefix, however the key is written (a
// string rewritten in place, a key written again before a flush) and only those.
TEST_F(PreferenceStoreTest, AWatchCountsTheChangesToItsKeysAlone) {
  auto store = PreferenceStore::Open(Db());
  // Written before the watches exist, so it is not counted: the first watched change below brings
  // the count to 1.
  store->SetString("lvl.text", "a");
  // The returned pointers are read again after every change, so they must stay valid and show the
  // current count for as long as the store is used here.
  const uint64_t* levels = store->WatchKeys({"lvl.", "item"});
  const uint64_t* money = store->WatchKeys({"money"});
  // The counts are running totals, not steps. Deleting the absent item9 still takes the first from
  // 5 to 6, and deleting everything adds one to each watch, however many keys it removes.
  const struct {
    const char* change;
    std::function<void()> apply;
    uint64_t levels, money;  // the counts after it
  } cases[] = {
      {"a watched int", [&] { store->SetInt("lvl.1", 2); }, 1, 0},
      {"the same key again before a flush", [&] { store->SetInt("lvl.1", 3); }, 2, 0},
      {"a watched string rewritten in place", [&] { store->SetString("lvl.text", "b"); }, 3, 0},
      {"a float under the second prefix", [&] { store->SetFloat("item7", 1.0f); }, 4, 0},
      {"a key of the other watch", [&] { store->SetString("money", "5"); }, 4, 1},
      {"a key nobody watches", [&] { store->SetInt("other", 1); }, 4, 1},
      {"a prefix that is only part of the key's start", [&] { store->SetInt("lvl", 1); }, 4, 1},
      {"a flush", [&] { ASSERT_TRUE(store->Flush()); }, 4, 1},
      {"a watched key deleted", [&] { store->DeleteKey("lvl.1"); }, 5, 1},
      {"an absent watched key deleted", [&] { store->DeleteKey("item9"); }, 6, 1},
      {"everything deleted", [&] { store->DeleteAll(); }, 7, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    EXPECT_EQ(*levels, c.levels);
    EXPECT_EQ(*money, c.money);
  }
}

// A game killed after a flush leaves the database and its write-ahead log, not yet merged,
// on disk; opening them must bring back everything flushed.
// Whatever the store waits for on a flush, a flush survives the program being killed, and a
// backup of it is a whole store.
TEST_F(PreferenceStoreTest, FlushedWritesSurviveAKillBeforeTheLogIsMerged) {
  using D = PreferenceStore::Durability;
  for (const D durability : {D::PowerLoss, D::ProgramEnd}) {
    SCOPED_TRACE(durability == D::PowerLoss ? "power loss" : "program end");
    const auto folder = dir_ / (durability == D::PowerLoss ? "full" : "fast");
    std::filesystem::create_directories(folder);
    auto store = PreferenceStore::Open(folder / "prefs.db", durability);
    for (int n = 0; n < 200; ++n) store->SetInt("key" + std::to_string(n), n);
    ASSERT_TRUE(store->Flush());
    // From here on the memory differs from the last flush: key0 is -1 instead of 0, and there is
    // one extra key. Neither the copied files nor the backup may show it.
    store->SetInt("key0", -1);
    store->SetInt("unflushed", 1);

    const auto crashed = folder / "crashed";
    std::filesystem::create_directories(crashed);
    // The files are copied while the store is open, because SQLite normally merges and removes the
    // log when the last connection closes. The shared-memory index is not copied, as SQLite
    // rebuilds it from the log.
    ASSERT_TRUE(std::filesystem::exists(folder / "prefs.db-wal"));
    std::filesystem::copy_file(folder / "prefs.db", crashed / "prefs.db");
    std::filesystem::copy_file(folder / "prefs.db-wal", crashed / "prefs.db-wal");
    std::string error;
    ASSERT_TRUE(store->BackupTo(folder / "copy.db", error)) << error;

    for (const auto& file : {crashed / "prefs.db", folder / "copy.db"}) {
      auto recovered = PreferenceStore::Open(file);
      EXPECT_EQ(recovered->Entries().size(), 200u) << file;
      // The fallback 77 separates a lost key from the flushed value 0.
      EXPECT_EQ(recovered->GetInt("key0", 77), 0) << file;
      EXPECT_EQ(recovered->GetInt("key199"), 199) << file;
      EXPECT_FALSE(recovered->HasKey("unflushed")) << file;
    }
  }
}

TEST_F(PreferenceStoreTest, AnAbsentOrEmptyFileIsAFreshStore) {
  // The first path has two directory levels that do not exist yet, so Open has to create them. The
  // second file exists with zero bytes.
  const std::vector<std::pair<const char*, std::filesystem::path>> cases = {
      {"absent, in a missing directory", dir_ / "missing" / "deeper" / "prefs.db"},
      {"empty", dir_ / "empty.db"},
  };
  WriteBytes(dir_ / "empty.db", "");
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    {
      auto store = PreferenceStore::Open(file);
      EXPECT_TRUE(store->Entries().empty());
      EXPECT_FALSE(store->HasPendingWrites());
      store->SetString("hello", "world");
      ASSERT_TRUE(store->Flush());
    }
    EXPECT_EQ(PreferenceStore::Open(file)->GetString("hello"), "world");
  }
}

// The function receives the bytes of a sound database and returns the full content of the file to
// test, whether derived from them or unrelated.
struct DamageCase {
  const char* name;
  std::function<std::string(const std::string& realDatabase)> damage;
};

TEST_F(PreferenceStoreTest, AFileThatIsNotAReadableStoreIsRefusedAndLeftUntouched) {
  {
    // Enough keys for many pages, so damage in the middle hits a page the table needs.
    auto store = PreferenceStore::Open(Db());
    for (int n = 0; n < 3000; ++n) store->SetString("key" + std::to_string(n), std::string(40, 'v'));
    ASSERT_TRUE(store->Flush());
  }
  // Read after the store has closed, so the main file alone holds all the rows.
  const std::string real = ReadBytes(Db());
  // The cases below rely on this size: one overwrites bytes 32768 to 36863, which must lie well
  // inside the file.
  ASSERT_GT(real.size(), 16u * 4096u);

  const std::vector<DamageCase> cases = {
      {"text", [](const std::string&) { return std::string("volume=3\nmusic=on\n"); }},
      {"a few bytes", [](const std::string&) { return std::string("SQL"); }},
      {"only the header", [](const std::string& db) { return db.substr(0, 16); }},
      {"truncated to its first page", [](const std::string& db) { return db.substr(0, 4096); }},
      {"truncated to half", [](const std::string& db) { return db.substr(0, db.size() / 2); }},
      {"a page overwritten",
       [](const std::string& db) {
         std::string bad = db;
         // Fills the ninth page, leaving the header and the file size intact, so the damage shows
         // only once that page is read.
         std::fill(bad.begin() + 8 * 4096, bad.begin() + 9 * 4096, '\x5a');
         return bad;
       }},
      // Every row still reads; only the integrity check sees the page nothing refers to.
      {"a page nothing refers to",
       [](const std::string& db) {
         std::string bad = db + std::string(4096, '\0');
         const uint32_t pages = static_cast<uint32_t>(bad.size() / 4096);
         // Bytes 28 to 31 of an SQLite header hold the page count, high byte first. 300 pages
         // would be written as 00 00 01 2c. Raising the count along with the file keeps the two in
         // agreement, so a size comparison finds nothing wrong.
         for (int n = 0; n < 4; ++n) bad[28 + n] = static_cast<char>(pages >> (24 - 8 * n));
         return bad;
       }},
      {"the header fields garbled",
       [](const std::string& db) {
         std::string bad = db;
         // The first 16 bytes, SQLite's signature, are kept, so the file still presents itself as
         // a database. The rest of the 100-byte header is overwritten, including the page size,
         // which becomes 0x0707 and is not a power of two.
         std::fill(bad.begin() + 16, bad.begin() + 100, '\x07');
         return bad;
       }},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The damaged file gets a folder to itself, so that anything Open leaves beside it shows up in
    // the listing.
    const auto bad = dir_ / "bad" / "prefs.db";
    std::filesystem::remove_all(bad.parent_path());
    std::filesystem::create_directories(bad.parent_path());
    const std::string bytes = c.damage(real);
    WriteBytes(bad, bytes);

    try {
      PreferenceStore::Open(bad);
      ADD_FAILURE() << "opened a damaged file";
    } catch (const StoreError& e) {
      // The message must name the file in quotes and fit on one line. An exception of another type
      // is not caught here and fails the test.
      const std::string message = e.what();
      EXPECT_NE(message.find("\"" + bad.string() + "\""), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // Compared inside EXPECT_TRUE so that a failure does not print two whole databases.
    EXPECT_TRUE(ReadBytes(bad) == bytes) << "the file was changed";
    EXPECT_EQ(FilesIn(bad.parent_path()), std::vector<std::string>{"prefs.db"}) << "junk left beside it";
  }
}

TEST_F(PreferenceStoreTest, AFailedFlushKeepsItsWritesForTheNextFlush) {
  auto store = PreferenceStore::Open(Db());
  store->SetInt("a", 1);
  store->SetInt("b", 1);
  ASSERT_TRUE(store->Flush());

  // Another connection holding the write lock makes the flush fail whoever runs the tests.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first write and leave
  // the flush free to succeed.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  // An update, a deletion and an insertion are all pending, so a flush that applied only some of
  // them would show in the file.
  store->SetInt("a", 2);
  store->DeleteKey("b");
  store->SetString("c", "new");
  LogCapture capture;
  const bool flushed = store->Flush();
  const std::string log = capture.Text();
  EXPECT_FALSE(flushed);
  EXPECT_TRUE(store->HasPendingWrites());
  // The player's latest progress is not on disk: an error, not a note.
  EXPECT_EQ(capture.Count(Db().string(), LogLevel::Error), 1) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(store->GetInt("a"), 2);
  // This open happens while the other connection still holds its lock, so it also needs reading to
  // work beside a writer.
  EXPECT_EQ(Describe(PreferenceStore::Open(Db())->Entries()), (std::vector<std::string>{"a=I:1", "b=I:1"}))
      << "the failed flush wrote part of its changes";

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Nothing is set again before this second try, so whatever it writes was kept from the failed
  // flush.
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->HasPendingWrites());
  store.reset();
  EXPECT_EQ(Describe(Reopen()->Entries()), (std::vector<std::string>{"a=I:2", "c=S:new"}));
}

TEST_F(PreferenceStoreTest, EntriesOfAKindThisVersionDoesNotKnowAreSkipped) {
  {
    auto store = PreferenceStore::Open(Db());
    store->SetInt("known", 1);
    ASSERT_TRUE(store->Flush());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
  // Two rows are unusable for different reasons: 9 is not a known kind, and 5000000000 is beyond
  // the int32 maximum of 2147483647. Both must be skipped, with a single warning between them.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs(key, kind, ival) VALUES('future', 9, 1), ('huge', 0, 5000000000)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;
  auto store = PreferenceStore::Open(Db());
  EXPECT_EQ(Describe(store->Entries()), std::vector<std::string>{"known=I:1"});
  EXPECT_EQ(log.Count("ignored", LogLevel::Warning), 1) << log.Text();
}

TEST_F(PreferenceStoreTest, EntriesAreSortedByByteOrder) {
  auto store = PreferenceStore::Open(Db());
  // 0xC3 sorts after every ASCII byte only when bytes compare unsigned.
  for (const char* key : {"\xc3\xa9t\xc3\xa9", "b", "~", "B", "ab", "a"}) store->SetInt(key, 0);
  // The first bytes run 42, 61, 61, 62, 7e, c3 in hex, and "a" precedes "ab" as its prefix. The
  // keys were set in another order, so insertion order would not pass.
  const std::vector<std::string> expected = {"B=I:0", "a=I:0", "ab=I:0", "b=I:0", "~=I:0", "\xc3\xa9t\xc3\xa9=I:0"};
  EXPECT_EQ(Describe(store->Entries()), expected);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(Describe(Reopen()->Entries()), expected);
}

TEST(PreferenceStoreFormat, FormatValueShowsTheKindAndTheShortestValue) {
  // A string's text follows the prefix unescaped, even when it contains "=" or ":". Floats take
  // the shorter of plain and exponent form, and negative zero keeps its sign.
  const std::vector<std::pair<Entry, std::string>> cases = {
      {IntEntry("k", 42), "I:42"},
      {IntEntry("k", std::numeric_limits<int32_t>::min()), "I:-2147483648"},
      {FloatEntry("k", 0.5f), "F:0.5"},
      {FloatEntry("k", 0.1f), "F:0.1"},
      {FloatEntry("k", 1e38f), "F:1e+38"},
      {FloatEntry("k", -0.0f), "F:-0"},
      {FloatEntry("k", 16777216.0f), "F:16777216"},
      {StringEntry("k", "text"), "S:text"},
      {StringEntry("k", ""), "S:"},
      {StringEntry("k", "a=b:c"), "S:a=b:c"},
  };
  for (const auto& [entry, text] : cases) EXPECT_EQ(PreferenceStore::FormatValue(entry), text);
}

TEST(PreferenceStoreFormat, FormattedFloatsReadBackToTheSameFloat) {
  // These floats need many digits or lie at the ends of the range, some of them denormal. The
  // literal 16777217.0f is already rounded to 16777216 when compiled, since a float has 24
  // significant bits.
  for (float f : {0.1f, 1.0f / 3.0f, std::nextafter(1.0f, 2.0f), std::numeric_limits<float>::denorm_min(),
                  std::numeric_limits<float>::min(), std::numeric_limits<float>::max(), -123.456f, 3.0e-39f,
                  16777217.0f, 2.7182817f}) {
    const std::string text = PreferenceStore::FormatValue(FloatEntry("k", f));
    // Fatal to the test, because the parsing below skips exactly these two characters.
    ASSERT_EQ(text.rfind("F:", 0), 0u) << text;
    float back = 0.0f;
    const auto result = std::from_chars(text.data() + 2, text.data() + text.size(), back);
    EXPECT_EQ(result.ec, std::errc()) << text;
    // The number must take up the whole rest of the text. Parsing stops quietly at the first
    // character that does not fit, so trailing text would otherwise go unnoticed.
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << text;
  }
}
