<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="ext" tilewidth="32" tileheight="32" tilecount="4" columns="4">
 <image source="ext.png" width="128" height="32"/>
 <tile id="2">
  <properties>
   <property name="type" value="ice"/>
  </properties>
 </tile>
</tileset>
