# packaging/nuget/build.sh: the NuGet package, into dist/.
# Sourced by packaging/build, which sets ROOT, version, stage (a scratch folder), zip (the unpacked
# zip), quietly and manylinux_tag.

if command -v dotnet >/dev/null 2>&1; then
  . "$ROOT/packaging/nuget/cache.sh"
  cp -r "$ROOT/packaging/nuget" "$stage/nuget"
  quietly dotnet pack "$stage/nuget/Lexfind.csproj" --nologo -c Release "-p:Version=$version" \
    "-p:LexfindZip=$zip" "-p:RestorePackagesPath=$nuget_packages" -o "$ROOT/dist"
else
  echo "packaging: no NuGet package: dotnet not found (the .NET SDK is not a Debian package)"
fi
