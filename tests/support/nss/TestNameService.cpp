// A name service module for tests, as a directory service that does not enumerate is: it
// answers for one account or group by its name or id, and for a user's groups, from the files
// /etc/kvtest-passwd and /etc/kvtest-group (the formats of /etc/passwd and /etc/group), and lists
// nothing when the whole database is walked. A test lays those files and an nsswitch.conf naming
// "kvtest" over /etc in a mount namespace of its own, and finds the module as libnss_kvtest.so.2
// through LD_LIBRARY_PATH. Nothing here calls back into the name services.
#include <errno.h>
#include <grp.h>
#include <nss.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

namespace {

constexpr const char* kPasswd = "/etc/kvtest-passwd";
constexpr const char* kGroup = "/etc/kvtest-group";

// The first entry of the file that matches, parsed into the caller's buffer.
template <typename Entry, typename Next, typename Match>
nss_status Find(const char* file, Next next, Match match, Entry* result, char* buffer, size_t length, int* error) {
    FILE* stream = ::fopen(file, "re");
    if (!stream) {
        *error = errno;
        return errno == ENOENT ? NSS_STATUS_NOTFOUND : NSS_STATUS_UNAVAIL;
    }
    nss_status status = NSS_STATUS_NOTFOUND;
    for (;;) {
        Entry* found = nullptr;
        const int rc = next(stream, result, buffer, length, &found);
        if (rc == ERANGE) {
            *error = ERANGE;
            status = NSS_STATUS_TRYAGAIN;
            break;
        }
        if (rc != 0 || !found) break;
        if (match(*found)) {
            status = NSS_STATUS_SUCCESS;
            break;
        }
    }
    ::fclose(stream);
    if (status == NSS_STATUS_NOTFOUND) *error = ENOENT;
    return status;
}

}  // namespace

extern "C" {

nss_status _nss_kvtest_getpwnam_r(const char* name, passwd* result, char* buffer, size_t length, int* error) {
    return Find<passwd>(
        kPasswd, ::fgetpwent_r, [name](const passwd& p) { return ::strcmp(p.pw_name, name) == 0; }, result, buffer,
        length, error);
}

nss_status _nss_kvtest_getpwuid_r(uid_t uid, passwd* result, char* buffer, size_t length, int* error) {
    return Find<passwd>(
        kPasswd, ::fgetpwent_r, [uid](const passwd& p) { return p.pw_uid == uid; }, result, buffer, length, error);
}

nss_status _nss_kvtest_getgrnam_r(const char* name, group* result, char* buffer, size_t length, int* error) {
    return Find<group>(
        kGroup, ::fgetgrent_r, [name](const group& g) { return ::strcmp(g.gr_name, name) == 0; }, result, buffer,
        length, error);
}

nss_status _nss_kvtest_getgrgid_r(gid_t gid, group* result, char* buffer, size_t length, int* error) {
    return Find<group>(
        kGroup, ::fgetgrent_r, [gid](const group& g) { return g.gr_gid == gid; }, result, buffer, length, error);
}

// The groups that list user, added to *groups (grown as the caller allows) after the *start
// already there; the primary group `skip` is the caller's already.
nss_status _nss_kvtest_initgroups_dyn(const char* user, gid_t skip, long* start, long* size, gid_t** groups, long limit,
                                      int* error) {
    FILE* stream = ::fopen(kGroup, "re");
    if (!stream) {
        *error = errno;
        return errno == ENOENT ? NSS_STATUS_NOTFOUND : NSS_STATUS_UNAVAIL;
    }
    char buffer[16384];
    group entry{};
    group* found = nullptr;
    while (::fgetgrent_r(stream, &entry, buffer, sizeof buffer, &found) == 0 && found) {
        if (found->gr_gid == skip) continue;
        bool listed = false;
        for (char** member = found->gr_mem; member && *member && !listed; ++member)
            listed = ::strcmp(*member, user) == 0;
        if (!listed) continue;
        if (*start == *size) {
            if (limit > 0 && *size >= limit) break;
            long grown = *size > 0 ? *size * 2 : 16;
            if (limit > 0 && grown > limit) grown = limit;
            gid_t* more = static_cast<gid_t*>(::realloc(*groups, static_cast<size_t>(grown) * sizeof(gid_t)));
            if (!more) {
                ::fclose(stream);
                *error = ENOMEM;
                return NSS_STATUS_TRYAGAIN;
            }
            *groups = more;
            *size = grown;
        }
        (*groups)[(*start)++] = found->gr_gid;
    }
    ::fclose(stream);
    return NSS_STATUS_SUCCESS;
}

// The whole databases walked: nothing, as a directory that does not enumerate gives.
nss_status _nss_kvtest_setpwent(int) {
    return NSS_STATUS_SUCCESS;
}
nss_status _nss_kvtest_getpwent_r(passwd*, char*, size_t, int* error) {
    *error = ENOENT;
    return NSS_STATUS_NOTFOUND;
}
nss_status _nss_kvtest_endpwent() {
    return NSS_STATUS_SUCCESS;
}
nss_status _nss_kvtest_setgrent(int) {
    return NSS_STATUS_SUCCESS;
}
nss_status _nss_kvtest_getgrent_r(group*, char*, size_t, int* error) {
    *error = ENOENT;
    return NSS_STATUS_NOTFOUND;
}
nss_status _nss_kvtest_endgrent() {
    return NSS_STATUS_SUCCESS;
}

}  // extern "C"
