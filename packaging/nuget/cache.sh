# packaging/nuget/cache.sh: the NuGet packages folder that the package's build and test restore
# into, kept between runs so that a run after the first restores without the registry:
# $LEXFIND_NUGET_CACHE, else /var/cache/lexfind-nuget as root, else
# ${XDG_CACHE_HOME:-$HOME/.cache}/lexfind-nuget. Sourced by build.sh and test.sh; sets
# nuget_packages and makes the folder.
if [ -n "${LEXFIND_NUGET_CACHE:-}" ]; then
  nuget_packages=$LEXFIND_NUGET_CACHE
elif [ "$(id -u)" -eq 0 ]; then
  nuget_packages=/var/cache/lexfind-nuget
else
  nuget_packages=${XDG_CACHE_HOME:-$HOME/.cache}/lexfind-nuget
fi
mkdir -p "$nuget_packages"
