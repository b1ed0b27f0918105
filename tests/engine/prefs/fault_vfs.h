/*
 * Wraps SQLite's default VFS so that a test can make writes fail at will. After install() has
 * registered the wrapper, SQLite opens files through open(), which pairs each file with a file
 * object of the default VFS, and the method table forwards the calls to that one. Only write and
 * truncate look at the shared failure code, and they do so at every call, so it can be armed and
 * disarmed while a store is open.
 */
#pragma once
#include <sqlite3.h>

// A VFS over the default one whose writes fail with a chosen code while armed: a full disk or a failing
// device, without needing either. Register once; open stores with PrefStoreOptions::vfs = FaultVfs::kName.
namespace fault_vfs {

inline constexpr const char* kName = "curbside-fault";
inline int failure = SQLITE_OK;  // SQLITE_OK: writes go through

struct File {
  // Must stay the first member: SQLite hands back a pointer to it, and real() casts that pointer
  // to File.
  sqlite3_file base;
  sqlite3_file* real;
};

inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
inline const sqlite3_io_methods& m(sqlite3_file* f) { return *real(f)->pMethods; }

inline int close(sqlite3_file* f) { return m(f).xClose(real(f)); }
inline int read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return m(f).xRead(real(f), b, n, o); }
inline int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  return failure != SQLITE_OK ? failure : m(f).xWrite(real(f), b, n, o);
}
inline int truncate(sqlite3_file* f, sqlite3_int64 size) {
  return failure != SQLITE_OK ? failure : m(f).xTruncate(real(f), size);
}
inline int sync(sqlite3_file* f, int flags) { return m(f).xSync(real(f), flags); }
inline int fileSize(sqlite3_file* f, sqlite3_int64* size) { return m(f).xFileSize(real(f), size); }
inline int lock(sqlite3_file* f, int l) { return m(f).xLock(real(f), l); }
inline int unlock(sqlite3_file* f, int l) { return m(f).xUnlock(real(f), l); }
inline int reserved(sqlite3_file* f, int* out) { return m(f).xCheckReservedLock(real(f), out); }
inline int control(sqlite3_file* f, int op, void* arg) { return m(f).xFileControl(real(f), op, arg); }
inline int sector(sqlite3_file* f) { return m(f).xSectorSize(real(f)); }
inline int device(sqlite3_file* f) { return m(f).xDeviceCharacteristics(real(f)); }
inline int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return m(f).xShmMap(real(f), page, size, extend, out);
}
inline int shmLock(sqlite3_file* f, int offset, int n, int flags) { return m(f).xShmLock(real(f), offset, n, flags); }
inline void shmBarrier(sqlite3_file* f) { m(f).xShmBarrier(real(f)); }
inline int shmUnmap(sqlite3_file* f, int del) { return m(f).xShmUnmap(real(f), del); }
inline int fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return m(f).xFetch(real(f), o, n, p); }
inline int unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return m(f).xUnfetch(real(f), o, p); }

// Version 3 of the table covers the shared-memory calls, which WAL mode uses, and the fetch pair;
// the order is that of sqlite3_io_methods.
inline const sqlite3_io_methods kMethods = {3,       close,      read,     write,   truncate, sync,   fileSize,
                                            lock,    unlock,     reserved, control, sector,   device, shmMap,
                                            shmLock, shmBarrier, shmUnmap, fetch,   unfetch};

inline sqlite3_vfs* base() {
  static sqlite3_vfs* b = sqlite3_vfs_find(nullptr);
  return b;
}

inline int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  // SQLite allocates szOsFile bytes a file, so the default VFS's object lies right behind this one
  // in the same block.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->real->pMethods = nullptr;
  const int rc = base()->xOpen(base(), name, file->real, flags, outFlags);
  // SQLite calls xClose whenever pMethods is set, even after a failed open, so it is set only if
  // the real file has methods.
  f->pMethods = file->real->pMethods ? &kMethods : nullptr;
  return rc;
}

inline void install() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs v = *base();
    // Room for both objects that open() lays out.
    v.szOsFile = static_cast<int>(sizeof(File)) + base()->szOsFile;
    v.zName = kName;
    v.pNext = nullptr;
    v.xOpen = open;
    return v;
  }();
  // The 0 leaves the default VFS as the default, so only stores that ask for this name get it.
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  (void)registered;
}

}  // namespace fault_vfs
